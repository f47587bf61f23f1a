/*
 * Replaces systemd-run and systemctl with two shell scripts in a folder put first on PATH, so code
 * that starts these programs by name gets the scripts while the object lives. Scripts and methods
 * share their state only through files in that folder: a journal of calls, one file in units for
 * each timer, and the flags down and refuse. The setters create or remove flags, and the getters
 * read the files afresh each time.
 */
#include "support/FakeServiceManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fenomen::test {

namespace fs = std::filesystem;

namespace {

// Each call appends its name, its argument count and its arguments, each
// ended by a NUL, so any argument (a line break, an empty one) reads back
// exactly.
constexpr const char* kRecord = R"(printf '%s\0' "${0##*/}" "$#" "$@" >> "$d/journal")";

// Of the options before "--" only --unit is used; what follows "--" is the command, kept
// NUL-separated as the timer's file. With --unit=tip -- notify-send Hi, units/tip.timer holds
// "notify-send" and "Hi". A name already in use is refused and the first timer stays as it was.
const char* kSystemdRun = R"(
if [ -e "$d/down" ]; then echo "Failed to connect to bus: No medium found" >&2; exit 1; fi
if [ -e "$d/refuse" ]; then echo "Failed to find executable notify-send" >&2; exit 1; fi
unit=
while [ $# -gt 0 ]; do
  case "$1" in
    --unit=*) unit=${1#--unit=} ;;
    --) shift; break ;;
  esac
  shift
done
[ -n "$unit" ] || exit 1
if [ -e "$d/units/$unit.timer" ]; then echo "Unit $unit.timer was already loaded" >&2; exit 1; fi
printf '%s\0' "$@" > "$d/units/$unit.timer"
)";

// The empty loop in is-active leaves u at the last argument, so options may stand before the unit.
// stop takes the unit from the third argument and exits with 5 if there is no such timer.
const char* kSystemctl = R"(
if [ -e "$d/down" ]; then echo "Failed to connect to bus: No medium found" >&2; exit 1; fi
[ "$1" = --user ] || exit 1
case "$2" in
  show-environment) exit 0 ;;
  is-active) for u; do :; done; [ -e "$d/units/$u" ] ;;
  stop) [ -e "$d/units/$3" ] || exit 5; rm -f "$d/units/$3" ;;
  *) exit 1 ;;
esac
)";

void WriteScript(const fs::path& file, const fs::path& dir, const char* body) {
  // The call is recorded before the body runs, so calls that are then refused are in the journal
  // too. The folder stands in single quotes in the script, so its path must not contain one.
  std::ofstream(file) << "#!/bin/sh\nd='" << dir.string() << "'\n" << kRecord << "\n" << body;
  fs::permissions(file, fs::perms::owner_all);
}

// A missing file gives an empty list, as before the first call. Empty parts are kept, and text
// after the last NUL is dropped.
std::vector<std::string> SplitAtNul(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t nul; (nul = text.find('\0', from)) != std::string::npos; from = nul + 1)
    parts.push_back(text.substr(from, nul - from));
  return parts;
}

}  // namespace

FakeServiceManager::FakeServiceManager() {
  fs::create_directories(dir_.Path() / "bin");
  fs::create_directories(dir_.Path() / "units");
  WriteScript(dir_.Path() / "bin" / "systemd-run", dir_.Path(), kSystemdRun);
  WriteScript(dir_.Path() / "bin" / "systemctl", dir_.Path(), kSystemctl);
  const char* path = std::getenv("PATH");
  // Copied before setenv(), which may invalidate the pointer. An unset PATH leaves oldPath_ empty,
  // so the destructor can unset it again rather than set it to an empty string.
  if (path != nullptr) oldPath_ = path;
  const std::string bin = (dir_.Path() / "bin").string();
  setenv("PATH", (bin + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
}

FakeServiceManager::~FakeServiceManager() {
  if (oldPath_) {
    setenv("PATH", oldPath_->c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

void FakeServiceManager::SetReachable(bool reachable) {
  const fs::path flag = dir_.Path() / "down";
  if (reachable) {
    fs::remove(flag);
  } else {
    // Only the file's existence counts; opening it for writing is enough to create it.
    std::ofstream{flag};
  }
}

void FakeServiceManager::SetRefusingTimers(bool refusing) {
  const fs::path flag = dir_.Path() / "refuse";
  if (refusing) {
    std::ofstream{flag};
  } else {
    fs::remove(flag);
  }
}

// Takes the full file name, with ".timer". The timer goes without a systemctl call, so nothing is
// added to the journal.
void FakeServiceManager::DropTimer(std::string_view unit) {
  fs::remove(dir_.Path() / "units" / unit);
}

std::vector<std::vector<std::string>> FakeServiceManager::Calls() const {
  const std::vector<std::string> parts = SplitAtNul(dir_.Path() / "journal");
  std::vector<std::vector<std::string>> calls;
  // Each record is a name, a count and that many arguments: "systemctl", "2", "--user",
  // "show-environment" becomes a call of three strings, as the count is left out.
  for (std::size_t i = 0; i + 1 < parts.size();) {
    std::vector<std::string> call = {parts[i]};
    const std::size_t count = std::stoul(parts[i + 1]);
    i += 2;
    for (std::size_t k = 0; k < count && i < parts.size(); ++k)
      call.push_back(parts[i++]);
    calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<std::vector<std::string>> FakeServiceManager::Calls(std::string_view program,
                                                                std::string_view verb) const {
  auto calls = Calls();
  std::erase_if(calls, [&](const std::vector<std::string>& call) {
    if (call[0] != program) return true;
    // The verb is the second argument, after --user, hence index 2. An empty verb lets every call
    // of the program through.
    return !verb.empty() && (call.size() < 3 || call[2] != verb);
  });
  return calls;
}

std::vector<std::string> FakeServiceManager::Timers() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.Path() / "units"))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted to compare reliably.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<std::string>> FakeServiceManager::Command(std::string_view unit) const {
  const fs::path file = dir_.Path() / "units" / unit;
  // Tells a timer that doesn't exist from one with an empty command, which SplitAtNul() would both
  // give as an empty list.
  if (!fs::exists(file)) return std::nullopt;
  return SplitAtNul(file);
}

}  // namespace fenomen::test
