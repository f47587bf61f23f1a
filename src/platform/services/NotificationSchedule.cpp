/*
 * Keeps the notification schedule as a JSON file that survives restarts and interrupted writes.
 * Read checks the file's presence and size, parses it and hands the document to FromJson, which
 * rejects the whole schedule at the first bad entry instead of loading part of it. Write goes the
 * other way through ToJson and replaces the old file in one rename. Failures come back as a text
 * in the error argument next to an empty or false result, and nothing is logged here. FromJson and
 * ToJson must agree on key names and on the format and version marks.
 */
#include "platform/services/NotificationSchedule.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <fmt/format.h>

namespace fenomen {

namespace {

constexpr const char* kFormat = "fenomen-notifications";
// FromJson accepts exactly this number, so raising it makes schedules already on disk unreadable
// unless FromJson also learns the older layout.
constexpr int kVersion = 1;
// Far more than years of play schedule; anything bigger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

// A missing key and a value of another type both give false, and out then keeps what it held.
bool ReadText(const nlohmann::json& o, const char* key, std::string& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// The bounds are inclusive and high must not be negative, as it is cast to unsigned below. A
// fraction such as 3.0 is refused. On a range failure out may already have been overwritten, so
// callers use it only after true.
bool ReadInt(const nlohmann::json& o, const char* key, std::int64_t low, std::int64_t high,
             std::int64_t& out) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return false;
  // Values above the signed 64-bit range have to be caught before the conversion:
  // 18446744073709551615 would turn into -1 and pass a range that allows negatives.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
    return false;
  out = it->get<std::int64_t>();
  return out >= low && out <= high;
}

// Takes the reason from errno, so it must run straight after the failed call, before another call
// can change it.
std::string SystemError(const char* what, const std::filesystem::path& path) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// A single write may take only part of the data, so the loop carries on from where it stopped. An
// interruption by a signal is retried and not counted as a failure.
bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string_view NotificationDeliveryName(NotificationDelivery delivery) {
  return delivery == NotificationDelivery::Timer ? "timer" : "in-game";
}

std::optional<NotificationDelivery> ParseNotificationDelivery(std::string_view name) {
  if (name == "in-game") return NotificationDelivery::InGame;
  if (name == "timer") return NotificationDelivery::Timer;
  return std::nullopt;
}

// The pointer leads into the channels vector, so adding or removing channels can invalidate it.
const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
  for (const auto& c : channels) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

StoredNotification* NotificationSchedule::Find(int id) {
  for (auto& n : notifications) {
    if (n.id == id) return &n;
  }
  return nullptr;
}

const StoredNotification* NotificationSchedule::Find(int id) const {
  // Shares the search of the other overload. Casting const away is harmless because that search
  // changes nothing, and the result is const again.
  return const_cast<NotificationSchedule*>(this)->Find(id);
}

// Status and delivery are stored as names, not numbers, so reordering their enums does not change
// the meaning of existing files.
nlohmann::json NotificationSchedule::ToJson() const {
  nlohmann::json doc;
  doc["format"] = kFormat;
  doc["version"] = kVersion;
  doc["nextId"] = nextId;
  doc["channels"] = nlohmann::json::array();
  for (const auto& c : channels) {
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", c.importance}});
  }
  doc["notifications"] = nlohmann::json::array();
  for (const auto& n : notifications) {
    doc["notifications"].push_back({{"id", n.id},
                                    {"channel", n.channel},
                                    {"title", n.notification.title},
                                    {"text", n.notification.text},
                                    {"largeIcon", n.notification.largeIcon},
                                    {"fireTime", n.notification.fireTime},
                                    {"status", NotificationStatusName(n.status)},
                                    {"delivery", NotificationDeliveryName(n.delivery)}});
  }
  return doc;
}

// Everything is collected in a local schedule that is returned only when complete. The error names
// the entry by its zero-based index.
std::optional<NotificationSchedule> NotificationSchedule::FromJson(const nlohmann::json& doc,
                                                                   std::string& error) {
  std::string format;
  if (!doc.is_object() || !ReadText(doc, "format", format) || format != kFormat) {
    error = "not a notification schedule";
    return std::nullopt;
  }
  std::int64_t version = 0;
  if (!ReadInt(doc, "version", 1, INT_MAX, version) || version != kVersion) {
    error = "unsupported version";
    return std::nullopt;
  }
  NotificationSchedule out;
  std::int64_t nextId = 0;
  if (!ReadInt(doc, "nextId", 1, INT_MAX, nextId)) {
    error = "\"nextId\" must be a positive int";
    return std::nullopt;
  }
  const auto channels = doc.find("channels");
  const auto notifications = doc.find("notifications");
  if (channels == doc.end() || !channels->is_array() || notifications == doc.end() ||
      !notifications->is_array()) {
    error = "\"channels\" and \"notifications\" must be lists";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < channels->size(); ++i) {
    const auto& c = (*channels)[i];
    NotificationChannel channel;
    std::int64_t importance = 0;
    if (!c.is_object() || !ReadText(c, "id", channel.id) || !ReadText(c, "name", channel.name) ||
        !ReadText(c, "description", channel.description) ||
        !ReadInt(c, "importance", INT_MIN, INT_MAX, importance)) {
      error = fmt::format("channels[{}]: expected id, name, description and importance", i);
      return std::nullopt;
    }
    // The range was checked in ReadInt, so narrowing to int loses nothing.
    channel.importance = static_cast<int>(importance);
    out.channels.push_back(std::move(channel));
  }
  // The ordered set does two jobs: it exposes duplicate ids during the loop, and its last element
  // is the highest id afterwards.
  std::set<int> ids;
  for (std::size_t i = 0; i < notifications->size(); ++i) {
    const auto& n = (*notifications)[i];
    StoredNotification entry;
    std::int64_t id = 0;
    std::string status;
    if (!n.is_object() || !ReadInt(n, "id", 1, INT_MAX, id) ||
        !ReadText(n, "channel", entry.channel) || !ReadText(n, "title", entry.notification.title) ||
        !ReadText(n, "text", entry.notification.text) ||
        !ReadText(n, "largeIcon", entry.notification.largeIcon) ||
        !ReadInt(n, "fireTime", INT64_MIN, INT64_MAX, entry.notification.fireTime) ||
        !ReadText(n, "status", status)) {
      error = fmt::format(
          "notifications[{}]: expected id, channel, title, text, largeIcon, fireTime and status",
          i);
      return std::nullopt;
    }
    const auto parsed = ParseNotificationStatus(status);
    if (!parsed) {
      error = fmt::format("notifications[{}]: unknown status \"{}\"", i, status);
      return std::nullopt;
    }
    // Files written before timers existed have no delivery: the game shows those.
    std::string delivery = "in-game";
    // Only an absent key takes the default; one that is present but not a text is an error.
    if (n.contains("delivery") && !ReadText(n, "delivery", delivery)) {
      error = fmt::format("notifications[{}]: \"delivery\" must be a text", i);
      return std::nullopt;
    }
    const auto parsedDelivery = ParseNotificationDelivery(delivery);
    if (!parsedDelivery) {
      error = fmt::format("notifications[{}]: unknown delivery \"{}\"", i, delivery);
      return std::nullopt;
    }
    entry.id = static_cast<int>(id);
    entry.status = *parsed;
    entry.delivery = *parsedDelivery;
    if (!ids.insert(entry.id).second) {
      error = fmt::format("notifications[{}]: id {} is used twice", i, entry.id);
      return std::nullopt;
    }
    out.notifications.push_back(std::move(entry));
  }
  // Ids are never reused, even if the counter was edited down by hand.
  out.nextId = static_cast<int>(nextId);
  // With ids 4 and 7 and a stored nextId of 3, the counter becomes 8. At INT_MAX adding one would
  // overflow, so it stays there.
  if (!ids.empty() && *ids.rbegin() >= out.nextId) {
    out.nextId = *ids.rbegin() == INT_MAX ? INT_MAX : *ids.rbegin() + 1;
  }
  return out;
}

std::optional<NotificationSchedule> NotificationSchedule::Read(const std::filesystem::path& file,
                                                               std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // No file yet is a normal first run and gives an empty schedule. If the check itself failed,
    // that is reported, so the caller can tell "nothing stored" from "could not look".
    if (!ec) return NotificationSchedule{};
    error = ec.message();
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is never pulled into memory.
  if (size > kMaxFileBytes) {
    error = fmt::format("too big ({} bytes)", size);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return FromJson(doc, error);
}

// The text goes to a temporary file first and is then renamed over the real one, so a reader finds
// either the old schedule or the new one, not half of one.
bool NotificationSchedule::Write(const std::filesystem::path& file, std::string& error) const {
  // Invalid UTF-8 from a caller is replaced rather than failing the whole write.
  const std::string text =
      ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The temporary file sits beside the target because a rename cannot cross file systems. The
  // process id keeps two running games from writing to the same one.
  const std::filesystem::path temp = file.string() + fmt::format(".tmp-{}", ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("cannot create", temp);
    return false;
  }
  // The data must be on the disk before the rename makes it the schedule.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // The message is built before close, which could overwrite errno.
  if (!written) error = SystemError("cannot write", temp);
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    error = SystemError("cannot rename onto", file);
    ::unlink(temp.c_str());
    return false;
  }
  // And the rename itself must survive a power cut.
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // A folder that cannot be opened is not treated as a failure, since the new schedule is already
  // in place by now.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace fenomen
