#include "model/render/PclReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "model/print/PclCommands.h"
#include "model/render/FontFaces.h"
#include "model/render/LabelOutlines.h"
#include "model/render/RasterTransfer.h"
#include "model/render/SymbolSets.h"
#include "platform/Cp437.h"

namespace markat::render {
namespace {

constexpr char kEsc = 27;
// A raster whose job sets no resolution is read at the one MARKAT has always sent.
constexpr int kDefaultRasterDotsPerInch = 150;
// Sizes in dots count at 300 to the inch (PCL's units until a job sets others).
constexpr double kDotsPerInch = 300;

// The largest magnitude of a value: a larger one (any run of digits) counts as this.
constexpr double kLargestValue = 32767;

// A value's text, its blanks left out: an optional sign, digits and a decimal point.
double valueOf(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  // strtod rather than from_chars, whose floating form brings in the maths library at
  // start-up. The text is only digits and points, and the program never sets LC_NUMERIC.
  const std::string digits(text);
  double number = std::strtod(digits.c_str(), nullptr);
  number = std::min(number, kLargestValue);
  return negative ? -number : number;
}

// The data bytes a "W" command of this value brings.
std::size_t dataLength(double value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

// The printer's job language (PJL): after a universal exit, lines that begin "@PJL".
// Of them only the custom paper's size is read, in decipoints.
struct PjlPaper {
  double widthDp = 0, lengthDp = 0;
};

// The end of the PJL lines that start at `at`; the paper they set goes into paper.
std::size_t pjlLinesEnd(std::string_view bytes, std::size_t at, std::size_t end, PjlPaper& paper) {
  while (at < end && bytes.substr(at, std::min<std::size_t>(4, end - at)) == "@PJL") {
    std::size_t lineEnd = bytes.find('\n', at);
    lineEnd = lineEnd == std::string_view::npos || lineEnd >= end ? end : lineEnd + 1;
    std::string words;  // the line in capitals, without its blanks
    for (char c : bytes.substr(at, lineEnd - at))
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto [name, value] : {std::pair{std::string_view("@PJLSETPAPERWIDTH="), &paper.widthDp},
                               std::pair{std::string_view("@PJLSETPAPERLENGTH="), &paper.lengthDp}})
      if (words.starts_with(name)) {
        const std::string digits = words.substr(name.size());
        const bool number = !digits.empty() && digits.find_first_not_of("0123456789.") == std::string::npos;
        *value = number ? std::min(std::strtod(digits.c_str(), nullptr), kLargestValue) : 0;
      }
    at = lineEnd;
  }
  return at;
}

struct Value {
  bool present = false;
  bool signedValue = false;  // written with + or -: a relative move for positions
  double number = 0;
};

// One escape: ESC, then either a two-character command, or a parameterized command of
// its parameter character, optional group character and value/parameter pairs.
struct Command {
  char parameter = 0;  // '(' '&' '*' ... or 0 for a two-character escape
  char group = 0;      // 's' 'l' 'a' ... or 0
  char final = 0;      // the parameter letter, folded to upper case
  Value value;
};

class Interpreter {
 public:
  Interpreter(std::string_view bytes, std::size_t begin, std::size_t end, const PageSize& size, JobKind kind,
              std::optional<LabelOutline> labelOutline, PjlPaper& pjlPaper, std::size_t& pagesLeft)
      : bytes_(bytes),
        begin_(begin),
        end_(end),
        labelOutline_(kind == JobKind::Labels ? labelOutline : std::nullopt),
        pjlPaper_(pjlPaper),
        pagesLeft_(pagesLeft) {
    job_.kind = kind;
    page_.size = size;
    // The printer's default text length: the page less half an inch at the top and the
    // bottom, at 6 lines per inch (60 lines on Letter, 64 on A4).
    textLines_ = std::max(1, static_cast<int>(std::floor((size.heightIn - 1.0) * 6 + 1e-9)));
    reset();
  }

  Job run() {
    std::size_t i = begin_;
    while (i < end_ && pagesLeft_ > 0) {
      unsigned char b = static_cast<unsigned char>(bytes_[i]);
      if (b == kEsc) {
        i = escape(i);
        if (exited_) i = pjlLinesEnd(bytes_, i, end_, pjlPaper_);
        exited_ = false;
        continue;
      }
      ++i;
      byte(b);
    }
    endRaster();
    closeRun();
    if (marked() && pagesLeft_ > 0) pushPage();
    return std::move(job_);
  }

 private:
  // --- escapes -------------------------------------------------------------------------
  std::size_t escape(std::size_t at) {
    std::size_t i = at + 1;
    if (i >= end_) return skip(at, i);
    char c = bytes_[i];
    if (c >= 0x30 && c <= 0x7E) {  // two-character escape
      if (c == 'E') {
        closeRun();
        endRaster();
        reset();
        return i + 1;
      }
      return skip(at, i + 1);
    }
    if (c < 0x21 || c > 0x2F) return skip(at, i);
    Command command;
    command.parameter = c;
    ++i;
    if (i < end_ && bytes_[i] >= 0x60 && bytes_[i] <= 0x7E && !(c == '(' && std::isdigit(static_cast<unsigned char>(bytes_[i])))) {
      command.group = bytes_[i];
      ++i;
    }
    while (i < end_) {
      command.value = Value{};
      std::size_t start = i;
      if (bytes_[i] == '+' || bytes_[i] == '-') ++i;
      while (i < end_ && (std::isdigit(static_cast<unsigned char>(bytes_[i])) || bytes_[i] == '.' || bytes_[i] == ' ')) ++i;
      if (i > start) {
        std::string text;
        for (std::size_t k = start; k < i; ++k)
          if (bytes_[k] != ' ') text += bytes_[k];
        if (!text.empty()) {
          command.value.signedValue = text[0] == '+' || text[0] == '-';
          command.value.present = text != "+" && text != "-";
          command.value.number = command.value.present ? valueOf(text) : 0;
        }
      }
      if (i >= end_) return skip(at, i);
      char p = bytes_[i];
      bool last = p >= 0x40 && p <= 0x5E;
      if (!last && !(p >= 0x60 && p <= 0x7E)) return skip(at, i);
      command.final = static_cast<char>(last ? p : p - 0x20);
      ++i;
      std::size_t dataEnd = i;
      if (command.final == 'W' && command.value.present)
        dataEnd = i + std::min(end_ - i, dataLength(command.value.number));
      if (!perform(command, i, dataEnd)) skipped(at, start, i, command);
      i = dataEnd;
      if (last) break;
    }
    return i;
  }

  std::size_t skip(std::size_t at, std::size_t to) {
    job_.skipped.push_back({at, std::string(bytes_.substr(at + 1, to - at - 1))});
    return std::max(to, at + 1);
  }

  // Combined escapes list each unknown parameter with its escape's prefix: "&k2G".
  void skipped(std::size_t at, std::size_t valueStart, std::size_t to, const Command& command) {
    std::string text(1, command.parameter);
    if (command.group) text += command.group;
    text += std::string(bytes_.substr(valueStart, to - valueStart));
    job_.skipped.push_back({at, text});
  }

  bool perform(const Command& c, std::size_t dataBegin, std::size_t dataEnd) {
    const double v = c.value.number;
    if (c.parameter == '(' && c.group == 0 && c.final == 'U') {
      if (!c.value.present) return false;
      if (v == 8) symbolSet_ = SymbolSet::Roman8;
      else if (v == 12) symbolSet_ = SymbolSet::Pc850;
      else if (v == 10) symbolSet_ = SymbolSet::Pc8;
      else return false;
      closeRun();
      return true;
    }
    if (c.parameter == '(' && c.group == 's') {
      closeRun();
      switch (c.final) {
        case 'U': return true;  // MARKAT sends "(su": a letter without a value, nothing to do
        case 'P': if (v == 0 || v == 1) { proportional_ = v == 1; return true; } return false;
        case 'H': if (v > 0) { pitch_ = v; return true; } return false;
        case 'V': if (v > 0) { height_ = v; return true; } return false;
        case 'S': return v == 0;  // upright
        case 'B': return v == 0;  // medium
        case 'T': typeface_ = static_cast<int>(v); return true;
        case 'Q': return true;    // print quality draws nothing different
        default: return false;
      }
    }
    if (c.parameter == '%' && c.group == 0 && c.final == 'X' && v == -12345) {
      // The universal exit ends the PCL as a reset does; the job language may follow.
      closeRun();
      endRaster();
      reset();
      exited_ = true;
      return true;
    }
    if (c.parameter == '&' && c.group == 'l' && c.final == 'A') {
      std::optional<PageSize> paper =
          static_cast<int>(v) == CustomPaperCode ? pjlCustomPaper() : pclPaper(static_cast<int>(v));
      if (!c.value.present || !paper) return false;
      closeRun();
      if (marked()) pushPage();
      page_.size = *paper;
      // The logical page lies 1/4 in from the left edge of US papers, 71 dots in on A4.
      pageLeftIn_ = paper->name == "a4" ? 71 / 300.0 : kLeftOriginIn;
      leftOriginIn_ = pageLeftIn_;
      return true;
    }
    if (c.parameter == '&' && c.group == 'l' && c.final == 'U') {
      if (!c.value.present) return false;
      closeRun();
      leftOriginIn_ = pageLeftIn_ + v / 720;
      return true;
    }
    if (c.parameter == '&' && c.group == 'l' && c.final == 'E') {
      if (!c.value.present || v < 0) return false;
      closeRun();
      topMarginIn_ = v * kLineIn;
      return true;
    }
    if (c.parameter == '&' && c.group == 'l' && c.final == 'L') {
      if (v != 0 && v != 1) return false;
      perforationSkip_ = v == 1;
      return true;
    }
    if (c.parameter == '&' && c.group == 'a' && (c.final == 'V' || c.final == 'H')) {
      if (!c.value.present) return false;
      closeRun();
      if (c.final == 'V') y_ = std::clamp(c.value.signedValue ? y_ + v : v, -topMarginIn_ * 720, (page_.size.heightIn - topMarginIn_) * 720);
      else x_ = std::clamp(c.value.signedValue ? x_ + v : v, 0.0, logicalWidth());
      return true;
    }
    if (c.parameter == '*' && c.group == 'c') return rule(c);
    if (c.parameter == '*' && c.group == 't' && c.final == 'R') {
      if (!c.value.present || (v != 75 && v != 100 && v != 150 && v != 300)) return false;
      resolution_ = static_cast<int>(v);
      return true;
    }
    if (c.parameter == '*' && c.group == 'b' && c.final == 'M') {
      // Rows of a method the reader does not know advance the cursor and draw nothing.
      compression_ = rasterCompression(v);
      return compression_.has_value();
    }
    if (c.parameter == '*' && c.group == 'r' && c.final == 'A') {
      if (c.value.present && v != 0 && v != 1) return false;
      startRaster(c.value.present && v == 1);
      return true;
    }
    if (c.parameter == '*' && c.group == 'r' && c.final == 'B') {
      endRaster();
      return true;
    }
    if (c.parameter == '*' && c.group == 'b' && c.final == 'W') {
      if (!rasterOn_) startRaster(false);
      rasterRow(dataBegin, dataEnd);
      return true;
    }
    return false;
  }

  // --- rules ------------------------------------------------------------------------------
  // The size in dots (A, B) or decipoints (H, V), the shade (G), and the fill (P): solid
  // black or shaded. A rule starts at the cursor and does not move it.
  bool rule(const Command& c) {
    const double v = c.value.number;
    if (c.final == 'G') {
      if (!c.value.present || v < 0) return false;
      shadePercent_ = std::min(v, 100.0);
      return true;
    }
    if (c.final == 'P') {
      if (v != 0 && v != 2) return false;
      closeRun();
      const double logicalLeftIn = leftOriginIn_, logicalRightIn = leftOriginIn_ + page_.size.widthIn - 2 * pageLeftIn_;
      if (ruleWidthDp_ > 0 && ruleHeightDp_ > 0 && logicalRightIn > logicalLeftIn)
        page_.rules.push_back({leftOriginIn_ + x_ / 720, topMarginIn_ + y_ / 720, ruleWidthDp_ / 720,
                               ruleHeightDp_ / 720, v == 0 ? 0 : 1 - shadePercent_ / 100, logicalLeftIn,
                               logicalRightIn});
      return true;
    }
    if (!c.value.present || v < 0) return false;
    switch (c.final) {
      case 'A': ruleWidthDp_ = v * 720 / kDotsPerInch; return true;
      case 'B': ruleHeightDp_ = v * 720 / kDotsPerInch; return true;
      case 'H': ruleWidthDp_ = v; return true;
      case 'V': ruleHeightDp_ = v; return true;
      default: return false;
    }
  }

  // --- raster graphics ------------------------------------------------------------------
  void startRaster(bool atCursor) {
    closeRun();
    endRaster();
    rasterOn_ = true;
    rasterRows_ = 0;
    rasterOriginX_ = atCursor ? x_ : 0;
    rasterOriginY_ = y_;
    rasterDotsPerInch_ = resolution_;
    seedRow_.clear();
    reachedAbove_.clear();
  }

  void rasterRow(std::size_t from, std::size_t to) {
    // As on paper, a row is cut at the page's edge and one below its bottom prints nothing,
    // so a row costs no more than the page is wide however few bytes bring it. A row like
    // the one before (the most of a delta-row raster) only grows the rectangles that
    // reached it; a page pushed since leaves none to grow.
    previousRow_ = seedRow_;
    if (compression_)
      decodeRasterRow(*compression_, bytes_.substr(from, to - from), pageRowBytes(), seedRow_);
    else
      seedRow_.clear();
    const double rowTopIn = topMarginIn_ + rasterOriginY_ / 720 + static_cast<double>(rasterRows_) / rasterDotsPerInch_;
    if (rowTopIn >= page_.size.heightIn)
      reachedAbove_.clear();
    else if (seedRow_ == previousRow_ && !reachedAbove_.empty())
      for (std::size_t r : reachedAbove_) ++page_.rasters[r].dotHeight;
    else
      addRuns();
    ++rasterRows_;
    y_ += 720.0 / rasterDotsPerInch_;
  }

  // The runs of inked dots of the row, each merged with the same dots of the row above.
  void addRuns() {
    above_ = 0;
    reachedThis_.clear();
    int dot = 0;
    int runStart = -1;
    for (std::size_t k = 0; k <= seedRow_.size(); ++k) {
      unsigned char b = k < seedRow_.size() ? static_cast<unsigned char>(seedRow_[k]) : 0;
      for (int bit = 7; bit >= 0; --bit, ++dot) {
        bool ink = (b >> bit) & 1;
        if (ink && runStart < 0) runStart = dot;
        if (!ink && runStart >= 0) {
          addDots(runStart, dot - runStart);
          runStart = -1;
        }
        if (k == seedRow_.size()) break;
      }
    }
    reachedAbove_.swap(reachedThis_);
  }

  std::size_t pageRowBytes() const {
    return static_cast<std::size_t>(std::ceil(page_.size.widthIn * rasterDotsPerInch_ / 8));
  }

  // Merges with the same dots of the row above: the rectangles that reached the row above,
  // in the order of their dots, are walked once along the row's runs.
  void addDots(int x, int width) {
    while (above_ < reachedAbove_.size() && page_.rasters[reachedAbove_[above_]].dotX < x) ++above_;
    if (above_ < reachedAbove_.size()) {
      RasterRect& r = page_.rasters[reachedAbove_[above_]];
      if (r.dotX == x && r.dotWidth == width) {
        ++r.dotHeight;
        reachedThis_.push_back(reachedAbove_[above_++]);
        return;
      }
    }
    RasterRect r;
    r.originXIn = leftOriginIn_ + rasterOriginX_ / 720.0;
    r.originYIn = topMarginIn_ + rasterOriginY_ / 720.0;
    r.dotX = x;
    r.dotY = rasterRows_;
    r.dotWidth = width;
    r.dotHeight = 1;
    r.dotsPerInch = rasterDotsPerInch_;
    reachedThis_.push_back(page_.rasters.size());
    page_.rasters.push_back(r);
  }

  void endRaster() { rasterOn_ = false; }

  // --- text -------------------------------------------------------------------------------
  void byte(unsigned char b) {
    switch (b) {
      case '\r': closeRun(); x_ = 0; return;
      case '\n': closeRun(); lineFeed(); return;
      case '\f': closeRun(); endRaster(); pushPage(); y_ = firstLine(); return;
      case '\b': closeRun(); x_ = std::max(0.0, x_ - 720.0 / pitch_); return;
      default: break;
    }
    char32_t c = decodeSymbol(symbolSet_, b);
    if (c == 0) return;
    if (!runOpen_) {
      const FontFace& face = fontFaceOf(typeface_);
      run_ = TextRun{};
      run_.face = std::string(face.key);
      run_.fixedPitch = !proportional_;
      run_.pitchCpi = pitch_;
      run_.sizePt = proportional_ ? height_ : face.emPointsPerPitch / pitch_;
      run_.xIn = leftOriginIn_ + x_ / 720.0;
      run_.yIn = topMarginIn_ + y_ / 720.0;
      runOpen_ = true;
    }
    platform::appendUtf8(run_.text, c);
    if (!proportional_) x_ += 720.0 / pitch_;
  }

  void closeRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    while (!run_.text.empty() && run_.text.back() == ' ') run_.text.pop_back();
    std::size_t lead = run_.text.find_first_not_of(' ');
    if (lead == std::string::npos) return;
    if (run_.fixedPitch) {  // leading blanks only move the start
      run_.xIn += static_cast<double>(lead) / run_.pitchCpi;
      run_.text.erase(0, lead);
    }
    page_.texts.push_back(std::move(run_));
  }

  void lineFeed() {
    y_ += kLineIn * 720;
    double bottom = (textLines_ - 0.25) * kLineIn * 720 + 1e-6;  // the baseline of the last text line
    double pageEnd = (page_.size.heightIn - topMarginIn_) * 720;
    if ((perforationSkip_ && y_ > bottom) || y_ > pageEnd) {
      pushPage();
      y_ = firstLine();
    }
  }

  // The paper of its own size that the job language told, if it told one.
  std::optional<PageSize> pjlCustomPaper() const {
    if (pjlPaper_.widthDp <= 0 || pjlPaper_.lengthDp <= 0) return std::nullopt;
    const double widthPt = pjlPaper_.widthDp / 10, lengthPt = pjlPaper_.lengthDp / 10;
    char name[64];
    std::snprintf(name, sizeof name, "%.4g x %.4g in", widthPt / 72, lengthPt / 72);
    return customPaper(name, widthPt, lengthPt);
  }

  // --- pages and state --------------------------------------------------------------------
  bool marked() const { return !page_.texts.empty() || !page_.rasters.empty() || !page_.rules.empty(); }
  void pushPage() {
    if (pagesLeft_ == 0) return;
    --pagesLeft_;
    if (labelOutline_) shapeLabelOutlines(page_, *labelOutline_);
    job_.pages.push_back(page_);
    page_.texts.clear();
    page_.rasters.clear();
    page_.rules.clear();
    page_.outlines.clear();
    reachedAbove_.clear();
  }
  static double firstLine() { return 0.75 * kLineIn * 720; }
  // None on a paper narrower than the printer's margins (a size the job language told).
  double logicalWidth() const { return std::max(0.0, (page_.size.widthIn - 2 * kLeftOriginIn) * 720); }

  void reset() {
    if (marked()) pushPage();
    symbolSet_ = SymbolSet::Pc8;
    proportional_ = false;
    pitch_ = 10;
    height_ = 12;
    typeface_ = 3;
    perforationSkip_ = true;
    pageLeftIn_ = leftOriginIn_ = kLeftOriginIn;
    topMarginIn_ = kTopMarginIn;
    x_ = 0;
    y_ = firstLine();
    rasterOn_ = false;
    resolution_ = kDefaultRasterDotsPerInch;
    compression_ = RasterCompression::None;
    ruleWidthDp_ = ruleHeightDp_ = 0;
    shadePercent_ = 0;
  }

  std::string_view bytes_;
  std::size_t begin_, end_;
  std::optional<LabelOutline> labelOutline_;  // drawn where rules box a label of its size
  PjlPaper& pjlPaper_;       // of all the jobs read together, as the printer keeps it
  bool exited_ = false;      // a universal exit was read: job language may follow
  std::size_t& pagesLeft_;  // of all the jobs read together
  Job job_;
  Page page_;
  int textLines_ = kListingTextLines;  // lines of the page's text length

  SymbolSet symbolSet_ = SymbolSet::Pc8;
  bool proportional_ = false;
  double pitch_ = 10, height_ = 12;
  int typeface_ = 3;
  bool perforationSkip_ = true;
  double pageLeftIn_ = kLeftOriginIn;  // the logical page's left edge on the paper
  double leftOriginIn_ = kLeftOriginIn, topMarginIn_ = kTopMarginIn;  // where x_ and y_ count from
  double x_ = 0, y_ = 0;  // decipoints from the left margin and the top margin

  bool runOpen_ = false;
  TextRun run_;
  bool rasterOn_ = false;
  int rasterRows_ = 0;
  int resolution_ = kDefaultRasterDotsPerInch;  // set by ESC "*t#R" for the next raster
  int rasterDotsPerInch_ = kDefaultRasterDotsPerInch;
  double rasterOriginX_ = 0, rasterOriginY_ = 0;
  // Set by ESC "*b#M", kept over the end of a raster until the reset.
  std::optional<RasterCompression> compression_ = RasterCompression::None;
  std::string seedRow_;  // the last row of the raster, zero past its end
  std::string previousRow_;
  // The rectangles (indices into page_.rasters, by their dots) that reached the row above,
  // and those that reach the row being read.
  std::vector<std::size_t> reachedAbove_, reachedThis_;
  std::size_t above_ = 0;
  double ruleWidthDp_ = 0, ruleHeightDp_ = 0;  // of the next rule, in decipoints
  double shadePercent_ = 0;                    // of a shaded rule
};

// Whether a job holds a command of the prefix ("\x1b&a") with one of the final letters
// ("VH"), in either case, right after its value.
bool holdsCommand(std::string_view job, std::string_view prefix, std::string_view finals) {
  for (std::size_t i = 0; (i = job.find(prefix, i)) != std::string_view::npos; i += prefix.size()) {
    std::size_t k = i + prefix.size();
    while (k < job.size() && (std::isdigit(static_cast<unsigned char>(job[k])) || job[k] == '.' || job[k] == ' ' ||
                              job[k] == '+' || job[k] == '-'))
      ++k;
    if (k < job.size() && finals.find(static_cast<char>(std::toupper(static_cast<unsigned char>(job[k])))) !=
                              std::string_view::npos)
      return true;
  }
  return false;
}

JobKind kindOf(std::string_view job) {
  if (holdsCommand(job, "\x1b&l", "A")) return JobKind::Labels;
  return holdsCommand(job, "\x1b&a", "VH") ? JobKind::Envelope : JobKind::Listing;
}

// Bytes that print something, the job language after a universal exit left out.
bool printsSomething(std::string_view bytes) {
  PjlPaper ignored;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes.substr(i).starts_with(pcl::UniversalExit)) {
      i = pjlLinesEnd(bytes, i + pcl::UniversalExit.size(), bytes.size(), ignored);
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) > ' ' || bytes[i] == '\f') return true;
    ++i;
  }
  return false;
}

}  // namespace

ReadPages pagesOfJobs(const std::vector<Job>& jobs) {
  ReadPages read;
  for (const Job& job : jobs) {
    read.pages.insert(read.pages.end(), job.pages.begin(), job.pages.end());
    read.skipped.insert(read.skipped.end(), job.skipped.begin(), job.skipped.end());
  }
  return read;
}

std::vector<Job> readPcl(std::string_view bytes, const PageOptions& options, std::size_t pageLimit) {
  // The resets, leaving out ESC E bytes inside the data of a "W" command.
  std::vector<std::size_t> resets;
  std::size_t dataUntil = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i < dataUntil || bytes[i] != kEsc) continue;
    if (i + 1 < bytes.size() && bytes[i + 1] == 'E') {
      resets.push_back(i);
      continue;
    }
    std::size_t k = i + 1;
    while (k < bytes.size() && !(bytes[k] >= 0x40 && bytes[k] <= 0x5E) && bytes[k] != kEsc && k - i < 64) ++k;
    if (k < bytes.size() && bytes[k] == 'W') {
      std::size_t n = k;
      while (n > i + 1 && (std::isdigit(static_cast<unsigned char>(bytes[n - 1])) || bytes[n - 1] == '.' ||
                           bytes[n - 1] == ' '))
        --n;
      if (n > i + 1 && (bytes[n - 1] == '+' || bytes[n - 1] == '-')) --n;
      std::string text;
      for (char c : bytes.substr(n, k - n))
        if (c != ' ') text += c;
      dataUntil = k + 1 + dataLength(valueOf(text));
    }
  }
  std::vector<Job> jobs;
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t first = resets.empty() ? bytes.size() : resets[0];
  // Bytes before the first reset that print nothing are read all the same, for the job
  // language they may hold.
  const bool printingStart = printsSomething(bytes.substr(0, first));
  if (first > 0) parts.emplace_back(0, first);
  for (std::size_t k = 0; k < resets.size(); ++k)
    parts.emplace_back(resets[k], k + 1 < resets.size() ? resets[k + 1] : bytes.size());
  // One page past the limit tells the caller that there were more.
  std::size_t pagesLeft = pageLimit == SIZE_MAX ? SIZE_MAX : pageLimit + 1;
  PjlPaper pjlPaper;
  for (auto [begin, end] : parts) {
    if (pagesLeft == 0) break;
    JobKind kind = kindOf(bytes.substr(begin, end - begin));
    Interpreter interpreter(bytes, begin, end, kind == JobKind::Envelope ? options.envelope : options.paper, kind,
                            options.labelOutline, pjlPaper, pagesLeft);
    Job job = interpreter.run();
    if (begin == 0 && end == first && !printingStart) continue;
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace markat::render
