// The whole program driven by a long, seeded stream of random keys over a directory of
// several lists. After every key the screen must be a sane grid; every change to a list
// file must be a whole-record write or an exact compaction; at the end the lists on disk
// are what those changes made, no temporary file remains and the settings load back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "program/Program.h"
#include "model/lists/AddressDatabase.h"
#include "platform/Console.h"
#include "program/SystemPrinterPorts.h"
#include "support/Session.h"

namespace markat::test {
namespace {

using platform::Key;
namespace Scan = platform::Scan;

// What a compaction must leave: the records whose first byte is not a blank, in their old order. A
// tail shorter than a record is dropped. Worked out here apart from the program's own compaction,
// so that one can be checked against the other.
std::string compacted(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at + db::RecordSize <= bytes.size(); at += db::RecordSize)
    if (bytes[at] != ' ') out.append(bytes, at, db::RecordSize);
  return out;
}

bool isListName(const std::string& name) {
  // The length test comes first because size() - 4 would wrap round for a shorter name. A bare
  // ".LST" does not count, nor does a lower-case ending.
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".LST") == 0;
}

// Passes every call through and keeps a copy of every list file, refusing any change
// that is neither a whole-record write nor a compaction.
class ListFileMirror : public platform::FileSystem {
 public:
  // Copies what is on disk now, so the directory must be filled before the mirror is made.
  ListFileMirror(platform::PosixFileSystem& inner) : inner_(inner) {
    for (const auto& entry : std::filesystem::directory_iterator(inner.directory()))
      if (entry.is_regular_file()) mirror_[entry.path().filename().string()] = readDisk(entry.path().filename().string());
  }

  std::string readDisk(const std::string& name) { return inner_.readFile(name); }
  const std::map<std::string, std::string>& mirror() const { return mirror_; }
  // Collected rather than thrown, so the program runs on undisturbed and the test reports them all
  // at the end.
  std::vector<std::string> problems;

  Handle open(const std::string& name) override { return named(inner_.open(name), name); }
  Handle openForReading(const std::string& name) override { return named(inner_.openForReading(name), name); }
  Handle create(const std::string& name) override {
    mirror_.erase(name);
    return named(inner_.create(name), name);
  }
  void close(Handle handle) noexcept override {
    names_.erase(handle);
    inner_.close(handle);
  }
  std::uint64_t size(Handle handle) override { return inner_.size(handle); }
  std::size_t readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) override {
    return inner_.readAt(handle, offset, buffer, n);
  }
  void writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) override {
    // The real write goes first: if it throws, the copy still matches what was there before.
    inner_.writeAt(handle, offset, data, n);
    const std::string& name = names_[handle];
    std::string& copy = mirror_[name];
    if (isListName(name)) {
      // The copy's length rounded down to whole records. A write may replace a record or add one
      // right at this point, over any leftover tail: with three records and a short tail, record
      // offset 3 is accepted and 4 is reported as leaving a gap.
      std::size_t whole = copy.size() / db::RecordSize * db::RecordSize;
      if (n != db::RecordSize || offset % db::RecordSize != 0 || offset > whole)
        problems.push_back("a write of " + std::to_string(n) + " bytes at " + std::to_string(offset) + " to " + name);
    }
    // Grows the copy first, since replace() throws when the offset lies beyond the end of the
    // string.
    if (copy.size() < offset + n) copy.resize(offset + n, '\0');
    copy.replace(offset, n, data, n);
  }
  void sync(Handle handle) override { inner_.sync(handle); }
  void touch(const std::string& name) override {
    inner_.touch(name);
    // Leaves the copy of a file that is already known as it is and adds an empty one otherwise.
    mirror_.try_emplace(name);
  }
  bool exists(const std::string& name) override { return inner_.exists(name); }
  std::string readFile(const std::string& name) override { return inner_.readFile(name); }
  void replaceFile(const std::string& name, std::string_view bytes) override {
    inner_.replaceFile(name, bytes);
    mirror_[name] = std::string(bytes);
  }
  void remove(const std::string& name) override {
    inner_.remove(name);
    mirror_.erase(name);
  }
  void rename(const std::string& from, const std::string& to) override {
    inner_.rename(from, to);
    // Compared while the mirror still holds the old target; the lines below overwrite it and drop
    // the source name.
    if (isListName(to) && compacted(mirror_[to]) != mirror_[from])
      problems.push_back("renaming " + from + " over " + to + " was not its exact compaction");
    mirror_[to] = mirror_[from];
    mirror_.erase(from);
  }
  void syncDirectory() override { inner_.syncDirectory(); }
  std::vector<platform::DirectoryEntry> listLists() override { return inner_.listLists(); }

 private:
  Handle named(Handle h, const std::string& name) {
    // writeAt() is given only a handle, so the name is kept here to find the right copy. An
    // existing copy is left alone, and a new name starts empty.
    names_[h] = name;
    mirror_.try_emplace(name);
    return h;
  }

  platform::PosixFileSystem& inner_;
  std::map<Handle, std::string> names_;
  std::map<std::string, std::string> mirror_;
};

bool mainMenuShown(const platform::Screen& s) { return s.text(23, 63, 73) == "EXit to DOS" && s.cell(21, 1).background == 1; }

// Random keys, then (after the budget) the keys that lead out of any screen.
class RandomConsole : public platform::Console {
 public:
  RandomConsole(unsigned seed, long budget) : rng_(seed), budget_(budget) {}

  void render(const platform::Screen&) override {}
  // No key is ever reported between waits, so the whole input comes through waitKey(), where it is
  // counted and the screen is checked.
  std::optional<Key> pollKey() override { return std::nullopt; }

  Key waitKey(const platform::Screen& s) override {
    ++waits;
    checkGrid(s);
    // keys_ stops at the budget. The leaving keys return here, before the exchange of X below, so
    // their X does reach the main menu and ends the program.
    if (keys_ >= budget_) return leaveKey();
    ++keys_;
    Key key = randomKey();
    // The program must keep running until the budget is spent.
    if (mainMenuShown(s) && (key.ch == 'X' || key.ch == 'x')) key = Key::character('S');
    return key;
  }

  long keys() const { return keys_; }
  // Atomic because the watchdog thread reads it while the program runs. It counts the leaving keys
  // too, so a hang on the way out is also noticed.
  std::atomic<long> waits{0};
  std::string gridProblem;

 private:
  void checkGrid(const platform::Screen& s) {
    // Once a screen has failed, later ones are not looked at, so the message belongs to the first
    // bad screen.
    if (!gridProblem.empty()) return;
    if (s.cursorRow() < 1 || s.cursorRow() > 25 || s.cursorCol() < 1 || s.cursorCol() > 80)
      gridProblem = "cursor outside the screen";
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        if (s.cell(r, c).foreground > 15 || s.cell(r, c).background > 7) gridProblem = "bad colour in a cell";
  }

  Key leaveKey() {
    // Sent in turn, again and again: Esc to abandon, Enter to finish a prompt that still waits for
    // one, X for the main menu.
    static constexpr std::uint8_t kLeave[] = {27, 13, 'X'};
    return Key::character(kLeave[leaving_++ % 3]);
  }

  Key randomKey() {
    static const std::string kMenuLetters = "AQPENSCDXYRFTLMBGIHZaqpensdxyr123456";
    static const std::uint8_t kScans[] = {Scan::Up, Scan::Down, Scan::Left, Scan::Right, Scan::Home,
                                          Scan::End, Scan::Del, Scan::Ins, Scan::F1, Scan::F10};
    // The limits below add up: a roll of 57 to 71 gives Enter, 15 keys in 100, and 97 to 99 the
    // unmappable key. A new kind of key has to take its share from a neighbour, and any change
    // here makes an old seed play different keys.
    int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); };
    if (roll < 35) return Key::character(static_cast<std::uint8_t>(kMenuLetters[pick(kMenuLetters.size())]));
    if (roll < 55) return Key::character(static_cast<std::uint8_t>(std::uniform_int_distribution<int>(32, 126)(rng_)));
    if (roll < 57) return Key::character(static_cast<std::uint8_t>(std::uniform_int_distribution<int>(128, 254)(rng_)));
    if (roll < 72) return Key::character(13);
    if (roll < 77) return Key::character(8);
    if (roll < 82) return Key::extended(kScans[pick(std::size(kScans))]);
    if (roll < 86) return Key::extended(Scan::PgDn);
    if (roll < 89) return Key::extended(Scan::PgUp);
    if (roll < 92) return Key::extended(Scan::F4);
    if (roll < 94) return Key::character(27);
    if (roll < 97) return Key::character(static_cast<std::uint8_t>('0' + pick(10)));
    return Key::unmappableCharacter();
  }

  // The same seed gives the same numbers, but how the distributions turn them into ranges is up to
  // the standard library, so a replay needs the same one.
  std::mt19937 rng_;
  long budget_;
  long keys_ = 0;
  int leaving_ = 0;
};

std::string records(int count, const std::string& prefix) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += listBytes({{prefix + " " + std::to_string(i), std::to_string(i) + " ELM ST", "ANYTOWN NY 1234" + std::to_string(i % 10)}});
  return bytes;
}

long envNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  // Text that does not start with a number gives 0, not the fallback; a budget of 0 goes straight
  // to the leaving keys.
  return value ? std::strtol(value, nullptr, 10) : fallback;
}

TEST(RandomKeys, ProgramSurvivesAndLosesNothing) {
  const unsigned seed = static_cast<unsigned>(envNumber("MARKAT_SOAK_SEED", 20261221));
  const long budget = envNumber("MARKAT_SOAK_KEYS", 100000);
  SCOPED_TRACE("replay with MARKAT_SOAK_SEED=" + std::to_string(seed) + " MARKAT_SOAK_KEYS=" + std::to_string(budget));

  TempDir dir;
  dir.write("ADDRESS.LST", records(12, "SMITH"));
  dir.write("BIG.LST", records(260, "JONES"));
  // Ends in 14 bytes that form no record, so adding to this list has to start at the last whole
  // record.
  dir.write("PARTIAL.LST", records(3, "ROE") + "leftover bytes");
  dir.write("EMPTY.LST", "");
  dir.write("RETADDR.LST", records(8, "SENDER"));
  platform::PosixFileSystem disk(dir.path());
  ListFileMirror files(disk);
  RandomConsole console(seed, budget);
  app::SystemPrinterPorts printers(dir.path(), {});

  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    long last = -1;
    while (!done) {
      // Waits 10 seconds in steps of a tenth, so the thread ends soon after done is set instead of
      // holding up the join.
      for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      long now = console.waits;
      // last starts at -1, which no count equals, so the first round cannot report a hang. A stuck
      // run() would never return, so the process is aborted, and the seed is printed here because
      // the trace above would not be shown.
      if (!done && now == last) {
        std::fprintf(stderr, "hang: no key read for 10 s; replay with MARKAT_SOAK_SEED=%u\n", seed);
        std::abort();
      }
      last = now;
    }
  });

  app::Program program(console, files, printers, "");
  app::ProgramResult result;
  try {
    result = program.run();
  } catch (...) {
    done = true;
    // Joined before FAIL() returns from the test: destroying a thread that is still joinable ends
    // the process.
    watchdog.join();
    FAIL() << "the program threw out of its run";
  }
  done = true;
  watchdog.join();

  EXPECT_EQ(result.exitStatus, 0) << result.message;
  EXPECT_GE(console.keys(), budget);
  EXPECT_EQ(console.gridProblem, "");
  EXPECT_EQ(files.problems, std::vector<std::string>{});
  EXPECT_FALSE(dir.exists(db::CompactionTempFile));
  for (const auto& [name, bytes] : files.mirror()) {
    if (!isListName(name)) continue;
    // Reads the disk itself, so a change that went round the mirror would show up here.
    EXPECT_EQ(dir.read(name), bytes) << name << " differs from what the program wrote";
  }
  const app::Settings& held = program.state().settings;
  // Both sides are compared as file text: the settings read back from disk must give the same
  // bytes as those held in memory.
  EXPECT_EQ(app::settingsFileBytes(app::parseSettings(dir.read("MARKAT.CFG"))), app::settingsFileBytes(held));
}

}  // namespace
}  // namespace markat::test
