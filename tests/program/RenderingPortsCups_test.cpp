// A print:QUEUE port through a private CUPS scheduler.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "model/render/PclFixtures.h"
#include "program/RenderingPorts.h"
#include "support/CommandRun.h"
#include "support/PrinterPeers.h"
#include "support/Session.h"
#include "support/PrivateCups.h"
#include "support/ShellOutput.h"

namespace markat::app {
namespace {

using PrintPort = test::PrivateCupsTest;

// The result of of() is dereferenced unchecked, so pass only names that it accepts. Tests that
// build a CupsPrintPort directly, to set their own waits, get their queue name here.
platform::QueueName queueNamed(const char* name) { return *platform::QueueName::of(name); }

TEST_F(PrintPort, AListingReachesTheQueueAsAPdfOnThePaperOfTheOptions) {
  render::PageOptions pages;
  // findPageSize is dereferenced unchecked too: a name it does not know for that kind of page
  // would break the test here, not fail an expectation.
  pages.paper = *render::findPageSize(render::PageKind::Paper, "a4");
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), pages);
  ASSERT_NE(port, nullptr);
  port->write(test::pcl::listing(test::pcl::numberedRecords(30)));
  port->finish();
  // finish() speaks for the scheduler's side only, so the arrival at the printer is waited for on
  // its own. The assertion keeps jobs[0] from being read out of an empty vector and shows the
  // scheduler's log if nothing came.
  std::vector<std::string> jobs = printer_.waitForJobs(1, 30000);
  ASSERT_EQ(jobs.size(), 1u) << cupsDir_.read("log/error_log");
  cupsDir_.write("received.pdf", jobs[0]);
  std::string info = test::shellOutput("pdfinfo " + cupsDir_.file("received.pdf"));
  // The run of blanks is pdfinfo's column layout and has to match exactly. The thirty records are
  // expected to fill two pages.
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm / 25.4 * 72 = 841.89. Letter would show
  // 612 x 792, so this proves that the page option was used.
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
}

// Opening the port and writing to it stand outside the try: neither may complain of the missing
// queue, the fault has to come from finish().
TEST_F(PrintPort, AQueueThatDoesNotExistIsAPrinterNotRespondingInCupsWords) {
  auto port = openRenderingPort("print:no_such_queue", cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  try {
    port->finish();
    FAIL() << "printed";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
    EXPECT_NE(std::string(error.what()).find("no printer queue no_such_queue"), std::string::npos) << error.what();
  }
}

// A driver file for a printer that takes Letter, Legal, A4, #10 and DL only.
constexpr const char* kFiveSizesPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FIVE.PPD"
*Manufacturer: "Test"
*Product: "(Five Sizes)"
*ModelName: "Five Sizes"
*ShortNickName: "Five Sizes"
*NickName: "Five Sizes"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Env10: "<</PageSize[297 684]>>setpagedevice"
*PageSize EnvDL: "<</PageSize[312 624]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageRegion A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Env10: "<</PageSize[297 684]>>setpagedevice"
*PageRegion EnvDL: "<</PageSize[312 624]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*ImageableArea Legal: "0 0 612 1008"
*ImageableArea A4: "0 0 595 842"
*ImageableArea Env10: "0 0 297 684"
*ImageableArea EnvDL: "0 0 312 624"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
*PaperDimension Legal: "612 1008"
*PaperDimension A4: "595 842"
*PaperDimension Env10: "297 684"
*PaperDimension EnvDL: "312 624"
)ppd";

// Adds a queue to the scheduler; device: where it sends its jobs.
void addQueue(const test::TempDir& dir, const std::string& name, const std::string& device, const std::string& ppd = "") {
  // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
  // -p lpadmin would take it as a request for encryption.
  std::string command = "/usr/sbin/lpadmin -p " + name + " -E -v " + device;
  // Without a driver text the queue is made with no -P at all. Otherwise the text is saved as
  // NAME.ppd in the directory, so two queues with driver files need different names.
  if (!ppd.empty()) {
    dir.write(name + ".ppd", ppd);
    command += " -P " + dir.file(name + ".ppd");
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test runs on and its
  // own checks of the queue then fail as well. lpadmin's output is discarded, so the message is
  // the command itself.
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// The jobs the scheduler keeps of a queue, done or not.
std::string jobsOf(const std::string& queue) { return test::shellOutput("/usr/bin/lpstat -W all -o " + queue); }

// Finishes the port and hands back the fault it ends in, by value, so it outlives the port. Only
// IoError is caught; anything else that finish() throws goes on to the test.
platform::IoError faultOf(platform::PrinterPort& port) {
  try {
    port.finish();
  } catch (const platform::IoError& error) {
    return error;
  }
  // FAIL() and ASSERT need a function that returns void, so a job that went through is recorded as
  // a non-fatal failure. The caller still gets an error to compare: condition Other with an empty
  // text.
  ADD_FAILURE() << "the job was taken for printed: " << port.handedOverAs();
  return platform::IoError(platform::IoCondition::Other, "");
}

// C6 is not among the five sizes of the driver file. The queue leads to the fixture's own printer,
// so a job let through by mistake would have somewhere to go and would show in the list of jobs.
TEST_F(PrintPort, AnEnvelopeTheQueueDoesNotTakeIsRefusedBeforeAnythingIsSent) {
  addQueue(cupsDir_, "five", "socket://127.0.0.1:" + std::to_string(printer_.port()), kFiveSizesPpd);
  render::PageOptions pages;
  pages.envelope = *render::findPageSize(render::PageKind::Envelope, "C6");
  auto port = openRenderingPort("print:five", cupsDir_.path(), pages);
  port->write(test::pcl::envelope({}));
  const platform::IoError error = faultOf(*port);
  // No key mends it: the print is given up, with the sizes the printer takes and the way to one.
  EXPECT_EQ(error.condition, platform::IoCondition::PrinterUnusable);
  // The whole text is compared, the order of the sizes included: here it is that of the driver
  // file, Letter first. The driverless queue further down tells the same five sizes in another
  // order.
  EXPECT_EQ(error.reason,
            "the printer takes no C6 envelope (iso_c6_114x162mm), only letter, na_legal_8.5x14in, a4, #10, DL: "
            "choose one with --envelope SIZE or markat port --envelope SIZE");
  // jobsOf lists finished jobs along with waiting ones, so an empty answer means that the queue
  // never got a job, not that one has already gone.
  EXPECT_EQ(jobsOf("five"), "");
}

TEST_F(PrintPort, APrintedJobIsNamedByItsId) {
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  port->finish();
  const std::string name = port->handedOverAs();
  ASSERT_TRUE(name.starts_with("job " + std::string(kQueue) + "-")) << name;
  // substr(4) drops "job " and leaves the id, say QUEUE-7 of "job QUEUE-7". The rest is looked up
  // whole, so a note after the id, such as ", not yet printed", would fail the test too.
  EXPECT_NE(jobsOf(kQueue).find(name.substr(4)), std::string::npos) << jobsOf(kQueue);
}

TEST_F(PrintPort, TheEnvelopesCommandNamesTheJobItSent) {
  cupsDir_.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  test::CommandResult result =
      test::runMarkatCommand(cupsDir_.path(), {"envelopes", "--to", "print:" + std::string(kQueue)});
  EXPECT_EQ(result.status, 0) << result.err;
  // The report is looked for on the error stream. The expected text stops at the hyphen because
  // the number of the job is the scheduler's to give.
  EXPECT_NE(result.err.find("sent 1 envelope to print:" + std::string(kQueue) + " as job " + kQueue + "-"),
            std::string::npos)
      << result.err;
}

// The driver file of a printer that takes US Letter alone.
std::string letterOnlyPpd() {
  // Works because each size stands on lines of its own: four sizes go from four groups, 16 lines
  // in all. The Default lines name Letter and stay, so the shortened file still agrees with
  // itself. A size added to the five needs a word of its own in this filter.
  std::istringstream in(kFiveSizesPpd);
  std::string ppd, line;
  while (std::getline(in, line))
    if (line.find("Legal") == std::string::npos && line.find("A4") == std::string::npos &&
        line.find("Env") == std::string::npos)
      ppd += line + "\n";
  return ppd;
}

TEST_F(PrintPort, TheLabelsCommandNamesTheJobItSentAndIsRefusedAPaperTheQueueDoesNotTake) {
  // The labels command needs the installed templates, for the default sheet as well as for the one
  // named below.
  if (::access("/usr/share/libglabels-3.0/templates/paper-sizes.xml", R_OK) != 0)
    GTEST_SKIP() << "glabels-data is not installed";
  addQueue(cupsDir_, "letter", "socket://127.0.0.1:" + std::to_string(printer_.port()), letterOnlyPpd());
  cupsDir_.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  // No --template is given, so this also fixes the default sheet, one on letter paper, which the
  // queue takes.
  test::CommandResult sent = test::runMarkatCommand(cupsDir_.path(), {"labels", "--to", "print:letter"});
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_NE(sent.err.find("printed 1 label on 1 sheet (Avery 5160, starting at label 1) to print:letter as job letter-"),
            std::string::npos)
      << sent.err;
  test::CommandResult refused =
      test::runMarkatCommand(cupsDir_.path(), {"labels", "--template", "Avery L7160", "--to", "print:letter"});
  EXPECT_EQ(refused.status, 1) << refused.err;
  // Besides the sizes, the message must tell how to resume. Nothing was sent, so the one label is
  // still to print and the way on is the first record at the first label.
  EXPECT_NE(refused.err.find("the printer takes no a4 paper (iso_a4_210x297mm), only letter: choose a template on one "
                             "of them (--template, or T on PRINT LABELS)\nno label counts as printed; not printed: 1; "
                             "go on with --record 1 --start 1\n"),
            std::string::npos)
      << refused.err;
  // The scheduler numbers its jobs upward, so with the first command's job as letter-1 a job of
  // the refused command would be letter-2.
  EXPECT_EQ(jobsOf("letter").find("letter-2"), std::string::npos) << jobsOf("letter");
}

// A queue of a driverless printer that says what it takes: Letter, Legal, A4, #10 and DL.
class PrintPortToAnIppEverywherePrinter : public PrintPort {
 protected:
  void SetUp() override {
    PrintPort::SetUp();
    // A skip in the base SetUp only returns from that function. Without this check the code would
    // go on to use a scheduler that was never started.
    if (IsSkipped()) return;
    if (!test::IppEverywherePrinter::installed()) GTEST_SKIP() << "ippeveprinter is not installed (cups-ipp-utils)";
    // The printer is started here and not in a constructor: by now a derived fixture has filled
    // media_, and the skips above are past.
    eve_.emplace(media_);
    // With -m everywhere lpadmin asks the printer itself what it can do, so the printer has to
    // answer before the queue is added.
    ASSERT_TRUE(eve_->ready());
    const std::string command = "/usr/sbin/lpadmin -p eve -E -v " + eve_->uri() + " -m everywhere >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(listsItsMedia()) << "the scheduler does not list the media of queue eve";
  }

  // The scheduler settles a new driverless queue's attributes a moment after lpadmin has
  // returned: waits until it lists the queue's media among those libcups reads for its checks.
  bool listsItsMedia() {
    // An ipptool request whose EXPECT line makes the tool fail for as long as the answer has no
    // media-supported. Its exit status is thus the whole test, and $uri stands for the address on
    // the command line.
    cupsDir_.write("media.test",
                   "{\nOPERATION Get-Printer-Attributes\nGROUP operation-attributes-tag\n"
                   "ATTR charset attributes-charset utf-8\nATTR naturalLanguage attributes-natural-language en\n"
                   "ATTR uri printer-uri $uri\n"
                   "ATTR keyword requested-attributes job-template,media-col-database,printer-description\n"
                   "STATUS successful-ok\nEXPECT media-supported\n}\n");
    // A slash would end the host part of the address, so each one is escaped: /tmp/a/cups.sock
    // becomes %2Ftmp%2Fa%2Fcups.sock.
    std::string socket;  // the scheduler's socket as the host of a URI
    for (char c : cupsDir_.file("cups.sock")) socket += c == '/' ? std::string("%2F") : std::string(1, c);
    const std::string check =
        "/usr/bin/ipptool -q 'ipp://" + socket + "/printers/eve' " + cupsDir_.file("media.test") + " 2>/dev/null";
    // A hundred tries with 50 ms between them give the scheduler at least five seconds before the
    // fixture gives up.
    for (int tries = 0; tries < 100; ++tries) {
      if (std::system(check.c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // An envelope of the size, on the port as --envelope gives it.
  std::unique_ptr<platform::PrinterPort> portForEnvelope(const char* size) {
    // The port comes back written but not finished. The job is checked and sent only when the
    // caller finishes it.
    render::PageOptions pages;
    pages.envelope = *render::findPageSize(render::PageKind::Envelope, size);
    auto port = openRenderingPort("print:eve", cupsDir_.path(), pages);
    port->write(test::pcl::envelope({}));
    return port;
  }

  // pdfinfo of the first document the printer holds, once it holds the whole of it.
  std::string firstDocumentInfo() {
    std::string info;
    // A document still being received makes pdfinfo complain instead of naming a page size, so it
    // is asked again, with up to ten seconds of pauses. When the time runs out, the last answer,
    // perhaps empty, is returned and shows in the caller's failure message.
    for (int tries = 0; tries < 200 && info.find("Page size:") == std::string::npos; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::vector<std::string> documents = eve_->documents();
      if (!documents.empty()) info = test::shellOutput("pdfinfo " + documents[0] + " 2>&1");
    }
    return info;
  }

  std::vector<std::string> media_;  // none: the sizes ippeveprinter takes of itself
  // Empty until SetUp starts the printer, and still empty in a skipped test.
  std::optional<test::IppEverywherePrinter> eve_;
};

TEST_F(PrintPortToAnIppEverywherePrinter, EveryEnvelopeItDoesNotListIsRefusedBeforeAnythingIsSent) {
  struct Refused {
    const char* size;
    const char* told;
  };
  for (Refused c : {Refused{"C6", "C6 envelope (iso_c6_114x162mm)"},
                    Refused{"9", "#9 envelope (na_number-9_3.875x8.875in)"},
                    Refused{"C5", "C5 envelope (iso_c5_162x229mm)"},
                    Refused{"Monarch", "Monarch envelope (na_monarch_3.875x7.5in)"},
                    Refused{"A7", "A7 envelope (na_a7_5.25x7.25in)"}}) {
    // The temporary port lives to the end of this statement, long enough for faultOf, and the
    // error is a copy. Every round gets a port of its own.
    const platform::IoError error = faultOf(*portForEnvelope(c.size));
    EXPECT_EQ(error.condition, platform::IoCondition::PrinterUnusable) << c.size;
    EXPECT_TRUE(error.reason.starts_with("the printer takes no " + std::string(c.told))) << error.reason;
    EXPECT_TRUE(error.reason.ends_with(", only a4, #10, DL, na_legal_8.5x14in, letter: "
                                       "choose one with --envelope SIZE or markat port --envelope SIZE"))
        << error.reason;
  }
  // Checked once after the loop, which covers all five refusals: neither the scheduler nor the
  // printer may hold anything of them.
  EXPECT_EQ(jobsOf("eve"), "");
  EXPECT_TRUE(eve_->documents().empty());
}

// The job is not followed to its end here: the scheduler learns of it only seconds later.
TEST_F(PrintPortToAnIppEverywherePrinter, AnEnvelopeItListsArrivesAsAPdfOnThatEnvelope) {
  render::PageOptions pages;
  pages.envelope = *render::findPageSize(render::PageKind::Envelope, "DL");
  // The port is built directly to set its waits: the first number limits how long the scheduler
  // may take to answer, the second how long a job is followed, both in milliseconds. With 200 the
  // test does not sit out the following.
  CupsPrintPort port(queueNamed("eve"), pages, render::PrintWaits{10000, 200, {}});
  port.write(test::pcl::envelope({}));
  port.finish();
  EXPECT_TRUE(port.handedOverAs().starts_with("job eve-")) << port.handedOverAs();
  const std::string info = firstDocumentInfo();
  // Counted after firstDocumentInfo has waited for the document; earlier the count could still be
  // zero.
  EXPECT_EQ(eve_->documents().size(), 1u);
  EXPECT_NE(info.find("311.811 x 623.622 pts"), std::string::npos) << info;  // DL, 110 x 220 mm
}

// A printer of label sheets on A5 as well as Letter.
class PrintPortToAnA5Printer : public PrintPortToAnIppEverywherePrinter {
 protected:
  // Set in the constructor because the base SetUp hands media_ to the printer, and GoogleTest
  // calls SetUp only after construction.
  PrintPortToAnA5Printer() { media_ = {"na_letter_8.5x11in", "iso_a5_148x210mm"}; }

  // A sheet of four labels on a paper of the given size, told by its size alone.
  test::CommandResult labelsOnPaper(const char* width, const char* height) {
    // The four labels end at 10 + 65 + 60 = 135 mm across and 10 + 95 + 90 = 195 mm down, so they
    // fit both papers used below, 148 x 210 and 140 x 200. A smaller paper would need another
    // layout.
    cupsDir_.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
    cupsDir_.write("sheet.template",
                   std::string("<Glabels-templates><Template brand=\"Test\" part=\"S4\" size=\"Other\" width=\"") +
                       width + "\" height=\"" + height + "\" description=\"Four\">"
                       "<Label-rectangle id=\"0\" width=\"60mm\" height=\"90mm\"><Layout nx=\"2\" ny=\"2\" "
                       "x0=\"10mm\" y0=\"10mm\" dx=\"65mm\" dy=\"95mm\"/></Label-rectangle></Template>"
                       "</Glabels-templates>");
    return test::runMarkatCommand(cupsDir_.path(), {"labels", "--template-file", "sheet.template", "--to", "print:eve"});
  }
};

TEST_F(PrintPortToAnA5Printer, ASheetOnAStandardPaperGoesByItsStandardNameAndArrivesOnIt) {
  test::CommandResult sent = labelsOnPaper("148mm", "210mm");
  // Fatal, since without a job the wait for its document below would only run out.
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_NE(sent.err.find("printed 1 label on 1 sheet (Test S4, starting at label 1) to print:eve as job eve-"),
            std::string::npos)
      << sent.err;
  const std::string info = firstDocumentInfo();
  EXPECT_NE(info.find("419.528 x 595.276 pts"), std::string::npos) << info;  // A5
}

TEST_F(PrintPortToAnA5Printer, ASheetOfASizeOfItsOwnIsRefusedByItsCustomName) {
  // The refusal gives the size in inches: 140 / 25.4 = 5.512 and 200 / 25.4 = 7.874. The same
  // figures make up the custom name.
  test::CommandResult refused = labelsOnPaper("140mm", "200mm");
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("the printer takes no 5.512 x 7.874 in paper (custom_markat_5.512x7.874in), only "
                             "iso_a5_148x210mm, letter: choose a template on one of them"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(jobsOf("eve"), "");
}

// A printer that takes the job and never lets go of it: the job stays processing.
class PrintPortToAStuckPrinter : public PrintPort {
 protected:
  void SetUp() override {
    PrintPort::SetUp();
    if (IsSkipped()) return;
    // No driver file is given. The printer is a member, so it exists and has its port number
    // before SetUp runs.
    addQueue(cupsDir_, "stuck", "socket://127.0.0.1:" + std::to_string(stuck_.port()));
  }
  test::TcpPrinter stuck_{test::TcpManner::NeverReads};
};

TEST_F(PrintPortToAStuckPrinter, AJobStillProcessingAtTheLimitIsSentNotYetPrinted) {
  // The printer never reads, so the 500 ms for following the job must run out. finish() then
  // returns normally: a job that the scheduler has taken counts as handed over, and only the note
  // after its id tells the difference.
  CupsPrintPort port(queueNamed("stuck"), {}, render::PrintWaits{10000, 500, {}});
  port.write(test::pcl::envelope({}));
  port.finish();
  EXPECT_TRUE(port.handedOverAs().starts_with("job stuck-")) << port.handedOverAs();
  EXPECT_TRUE(port.handedOverAs().ends_with(", not yet printed")) << port.handedOverAs();
}

TEST_F(PrintPortToAStuckPrinter, AJobCanceledMeanwhileIsAFaultWithItsId) {
  // Twenty seconds of following leave time for the cancellation to be noticed. With the 500 ms of
  // the test above the port could end as "not yet printed", which faultOf reports as a failure.
  CupsPrintPort port(queueNamed("stuck"), {}, render::PrintWaits{10000, 20000, {}});
  bool cancelled = false;
  // The port calls this check while it waits. The flag is set only when the cancel command exits
  // with 0, so a failed attempt is repeated at the next check.
  port.setWaitCheck([&] {
    // Someone cancels the job at the printer while it is followed.
    if (!cancelled) cancelled = std::system("/usr/bin/cancel -a stuck >/dev/null 2>&1") == 0;
  });
  port.write(test::pcl::envelope({}));
  const platform::IoError error = faultOf(port);
  EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
  EXPECT_TRUE(error.reason.starts_with("job stuck-")) << error.reason;
  EXPECT_NE(error.reason.find(" was canceled"), std::string::npos) << error.reason;
}

// Esc while the job is followed: the job the scheduler took goes, it does not print later.
TEST_F(PrintPortToAStuckPrinter, EscWhileTheJobIsFollowedCancelsIt) {
  // A type unrelated to IoError, so the test shows that finish() lets through whatever the check
  // throws and does not turn it into a printer fault.
  struct Cancelled {};
  CupsPrintPort port(queueNamed("stuck"), {}, render::PrintWaits{10000, 20000, {}});
  port.setWaitCheck([&] {
    if (!jobsOf("stuck").empty()) throw Cancelled{};  // Esc once the scheduler has the job
  });
  port.write(test::pcl::envelope({}));
  EXPECT_THROW(port.finish(), Cancelled);
  // Two halves of one proof: no job is left to print, and the completed list, where lpstat also
  // puts canceled jobs, still has it. The second rules out that the job never reached the
  // scheduler.
  EXPECT_EQ(test::shellOutput("/usr/bin/lpstat -W not-completed -o stuck"), "");
  EXPECT_NE(test::shellOutput("/usr/bin/lpstat -W completed -o stuck").find("stuck-"), std::string::npos);
}

TEST_F(PrintPort, AJobHeldInTheQueueIsToldAsSuch) {
  // Makes the queue hold each new job with no time set for its release, so the job cannot finish
  // while it is followed. That is no fault: finish() returns and the note says why nothing prints.
  ASSERT_EQ(std::system(("/usr/sbin/lpadmin -p " + std::string(kQueue) + " -o job-hold-until-default=indefinite")
                            .c_str()),
            0);
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  port->finish();
  EXPECT_TRUE(port->handedOverAs().starts_with("job " + std::string(kQueue) + "-")) << port->handedOverAs();
  EXPECT_TRUE(port->handedOverAs().ends_with(", held in the queue")) << port->handedOverAs();
}

TEST_F(PrintPort, AStoppedQueueIsToldAsSuch) {
  // cupsdisable stops the printing but not the accepting of jobs, so the job is still taken and
  // waits in the stopped queue.
  ASSERT_EQ(std::system(("/usr/sbin/cupsdisable " + std::string(kQueue)).c_str()), 0);
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  port->finish();
  EXPECT_TRUE(port->handedOverAs().ends_with(", its queue stopped")) << port->handedOverAs();
}

TEST_F(PrintPort, ASchedulerThatIsNotRunningCannotBeReached) {
  ::kill(cupsd_, SIGTERM);
  ::waitpid(cupsd_, nullptr, 0);
  // The process has been reaped and its number may go to another one, so the member must not keep
  // it for a later signal.
  cupsd_ = -1;
  // Opening and writing must work with no scheduler there; only finish() goes looking for it.
  auto port = openRenderingPort("print:" + std::string(kQueue), cupsDir_.path(), {});
  port->write(test::pcl::envelope({}));
  const platform::IoError error = faultOf(*port);
  EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
  EXPECT_EQ(error.reason, "cannot reach the print scheduler at " + cupsDir_.file("cups.sock"));
}

// The scheduler stopped (it takes connections and says nothing).
class PrintPortToAStoppedScheduler : public PrintPort {
 protected:
  void SetUp() override {
    PrintPort::SetUp();
    // A process under SIGSTOP keeps its listening socket, and the kernel still completes
    // connections to it. The port therefore connects and then waits for an answer, unlike in the
    // test above, where nothing is there to connect to.
    if (!IsSkipped()) ::kill(cupsd_, SIGSTOP);
  }
  void TearDown() override {
    // Resumed before the base tears down, because a stopped process does not act on SIGTERM until
    // it is continued. The test for > 0 matters: kill with -1 would signal every process this user
    // may signal.
    if (cupsd_ > 0) ::kill(cupsd_, SIGCONT);
    PrintPort::TearDown();
  }
};

TEST_F(PrintPortToAStoppedScheduler, IsToldWithinTheLimit) {
  // The limits are far apart on purpose: the fault has to come from the 300 ms allowed for an
  // answer, not from the 30 seconds for following a job.
  CupsPrintPort port(queueNamed(kQueue), {}, render::PrintWaits{300, 30000, {}});
  port.write(test::pcl::envelope({}));
  const platform::IoError error = faultOf(port);
  EXPECT_EQ(error.condition, platform::IoCondition::PrinterNotResponding);
  EXPECT_EQ(error.reason, "the print scheduler at " + cupsDir_.file("cups.sock") + " does not answer");
}

TEST_F(PrintPortToAStoppedScheduler, EscWhileItIsWaitedForActsAtOnce) {
  struct Cancelled {};
  CupsPrintPort port(queueNamed(kQueue), {});  // the scheduler would have its full ten seconds
  int checks = 0;
  port.setWaitCheck([&] {
    // The first check lets the wait go on and the second ends it, which shows that the port keeps
    // checking while the scheduler is silent. If the limit ran out first, finish() would throw an
    // IoError and the expectation below would fail.
    if (++checks == 2) throw Cancelled{};
  });
  port.write(test::pcl::envelope({}));
  EXPECT_THROW(port.finish(), Cancelled);
}

}  // namespace
}  // namespace markat::app
