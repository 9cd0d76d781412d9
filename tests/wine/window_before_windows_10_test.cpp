// The Windows window as Windows 7 and 8.1 run it. Their user32 has none of
// Windows 10's DPI calls, so the window takes the system's DPI, the system's
// frame metrics and the status-bar font scaled from the system's DPI. Wine has
// all three calls; told to find none, the window must look exactly as it does
// with them: the same frame, the same place and size for every control, the
// same pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "dpi_switch.h"
#include "form_facts.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

enum class Calls { Windows10, Windows7 };

std::string nameOf(Calls calls) { return calls == Calls::Windows10 ? "with Windows 10's calls" : "as on Windows 7"; }

// What the user sees of the window; the frame only where the system's DPI is
// the window's, since before Windows 10 no frame follows a monitor's DPI.
struct Seen {
  std::string frame, client, boxes, placed, pixels;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "frame " << seen.frame << ", client " << seen.client << ", pixels " << seen.pixels << "\nboxes\n"
       << seen.boxes << "\nplaced\n" << seen.placed;
}

// A whole picture of the window, not one caught before its banner reached the
// screen: the banner alone holds thousands of colours, the rest of the window
// a hundred or so, and a busy machine can show the same unfinished picture twice.
bool isAPicture(const std::string& pixels) {
  std::istringstream words(pixels);
  long colours = 0;
  words >> colours;
  return colours > 1000;
}

class WindowsWindowBeforeWindows10 : public WindowsWindowAtScale {
 protected:
  // Wine's trace goes to a file: one left unread in a pipe would stop the window.
  void start(Calls calls, const std::string& debug = "-all", const std::string& trace = "/dev/null") {
    std::vector<std::string> environment = WineSession::environment(debug);
    if (calls == Calls::Windows7) environment.push_back(QUILLMAR_SYSTEM_DPI "=1");
    window_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\"", kWine, kWindowProgram, trace},
        environment);
  }

  // Once the window is shown at that DPI and has the keyboard, as a user
  // first sees it. The picture counts once two looks in a row agree on it.
  void look(int dpi, bool withFrame, Seen& seen) {
    const std::string client = clientAt(dpi);
    ASSERT_TRUE(clientBecomes(client));
    ASSERT_TRUE(waitUntil([&] { return xFocus() == kWindowTitle; })) << "the window never got the keyboard";
    std::string pixels = probe("pixels");
    ASSERT_TRUE(waitUntil([&] {
      const std::string before = std::exchange(pixels, probe("pixels"));
      return before == pixels && isAPicture(pixels);
    })) << "no steady picture of the window: " << pixels;
    seen = {withFrame ? probe("frame") : "", client, probe("boxes"), probe("placed"), pixels};
  }
};

TEST_F(WindowsWindowBeforeWindows10, LaysOutAsWithWindows10sCallsAtEachScale) {
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(::testing::Message() << dpi << " DPI");
    setDpi(dpi);
    std::map<Calls, Seen> seen;
    for (const Calls calls : {Calls::Windows10, Calls::Windows7}) {
      SCOPED_TRACE(nameOf(calls));
      start(calls);
      ASSERT_NO_FATAL_FAILURE(look(dpi, true, seen[calls]));
      window_.reset();
      endSession();
    }
    EXPECT_EQ(seen[Calls::Windows7], seen[Calls::Windows10]);
  }
}

// Windows 8.1 moves a window to a monitor of another DPI as Windows 10 does,
// but has no call that gives the DPI, a frame or a font for it.
TEST_F(WindowsWindowBeforeWindows10, LaysOutAgainOnAnotherMonitorsDpiAsWithWindows10sCalls) {
  for (const int dpi : {144, 192}) {
    SCOPED_TRACE(::testing::Message() << "moved to " << dpi << " DPI");
    std::map<Calls, Seen> seen;
    for (const Calls calls : {Calls::Windows10, Calls::Windows7}) {
      SCOPED_TRACE(nameOf(calls));
      start(calls);
      ASSERT_NO_FATAL_FAILURE(look(96, false, seen[calls]));
      probe("dpi " + std::to_string(dpi));
      ASSERT_NO_FATAL_FAILURE(look(dpi, false, seen[calls]));
      window_.reset();
      endSession();
    }
    EXPECT_EQ(seen[Calls::Windows7], seen[Calls::Windows10]);
  }
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the program's own code lies once loaded, at its image base: the
// first address and the one past its image.
std::pair<std::uint64_t, std::uint64_t> imageOf(const std::string& program) {
  const std::string bytes = contentsOf(program);
  const auto number = [&](std::size_t at, int size) {
    std::uint64_t n = 0;
    for (int i = size - 1; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return n;
  };
  const std::size_t optionalHeader = number(0x3c, 4) + 24;
  const bool pe32Plus = number(optionalHeader, 2) == 0x20b;
  const std::uint64_t base = pe32Plus ? number(optionalHeader + 24, 8) : number(optionalHeader + 28, 4);
  return {base, base + number(optionalHeader + 56, 4)};
}

const std::vector<std::string> kWindows10Calls = {"GetDpiForWindow", "AdjustWindowRectExForDpi",
                                                  "SystemParametersInfoForDpi"};

// How often the program called each from its own code, by wine's relay trace
// lines "Call user32.NAME(ARGUMENTS) ret=ADDRESS"; wine's own controls call
// some of them too.
std::map<std::string, int> callsFromTheProgram(const std::string& trace) {
  const auto [first, end] = imageOf(kWindowProgram);
  std::map<std::string, int> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const auto call = line.find(":Call user32.");
    const auto ret = line.rfind(" ret=");
    if (call == std::string::npos || ret == std::string::npos) continue;
    const auto name = call + 13;
    const std::uint64_t from = std::stoull(line.substr(ret + 5), nullptr, 16);
    if (from >= first && from < end) ++calls[line.substr(name, line.find('(', name) - name)];
  }
  return calls;
}

// What the comparisons rest on: told to, the window calls none of the three,
// and otherwise each of them.
TEST_F(WindowsWindowBeforeWindows10, CallsNoneOfWindows10sDpiCallsWhenToldTheyAreMissing) {
  std::string traced;
  for (const std::string& name : kWindows10Calls) traced += (traced.empty() ? "user32." : ";user32.") + name;
  wine({"reg", "add", "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude", "/d", traced, "/f"});
  for (const Calls calls : {Calls::Windows10, Calls::Windows7}) {
    SCOPED_TRACE(nameOf(calls));
    const std::string trace = (std::filesystem::temp_directory_path() / ("quillmar-relay-" + std::to_string(getpid()))).string();
    start(calls, "-all,+relay", trace);
    Seen seen;
    ASSERT_NO_FATAL_FAILURE(look(96, false, seen));
    endSession();
    ASSERT_TRUE(window_->waitFor(20s).has_value()) << "the window outlived its session";
    const auto made = callsFromTheProgram(contentsOf(trace));
    std::filesystem::remove(trace);
    for (const std::string& name : kWindows10Calls) {
      EXPECT_EQ(made.contains(name), calls == Calls::Windows10) << name;
    }
  }
  wine({"reg", "delete", "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude", "/f"});
}

}  // namespace
}  // namespace quillmar::testing
