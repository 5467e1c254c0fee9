/*
 * Turns the notification state into JSON text and back. Encode writes channels and pending
 * notifications as two arrays; Decode checks the outer shape, then reads entry by entry through
 * ReadChannel and ReadNotification. A bad entry costs only itself: it is left out and reported in
 * `problems`, while the others are kept.
 */
#include "Platform/Notifications/NotificationCodec.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

constexpr std::int64_t TicksPerMillisecond = engine::DateTime::TicksPerSecond / 1000;

// The division drops what is below a millisecond, so a fire time read back can differ from the one
// scheduled by less than that.
std::int64_t UnixMilliseconds(engine::DateTime instant) {
  return (instant.UtcTicks() - engine::DateTime::UnixEpochTicks) / TicksPerMillisecond;
}

// Years 1 to 9999, the span the date type can hold.
constexpr std::int64_t EarliestMs = -62'135'596'800'000;
constexpr std::int64_t LatestMs = 253'402'300'799'999;

// The contains() check must come first, as operator[] on a const object requires the key to exist.
bool IsText(const json& entry, const char* key) { return entry.contains(key) && entry[key].is_string(); }

std::optional<ScheduledNotification> ReadNotification(const json& entry) {
  if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
      !entry.contains("fireAtUnixMs") || !entry["fireAtUnixMs"].is_number_integer()) {
    return std::nullopt;
  }
  for (const char* key : {"channel", "title", "text", "smallIcon", "largeIcon"}) {
    if (!IsText(entry, key)) return std::nullopt;
  }
  const auto id = entry["id"].get<std::int64_t>();
  const auto fireAt = entry["fireAtUnixMs"].get<std::int64_t>();
  // Checked in 64 bits before narrowing: an id of 2147483648 is refused here, where the cast would
  // turn it into -2147483648. The time is likewise checked before it is multiplied up to ticks.
  if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max() ||
      fireAt < EarliestMs || fireAt > LatestMs) {
    return std::nullopt;
  }
  ScheduledNotification notification;
  notification.id = static_cast<std::int32_t>(id);
  notification.channel = entry["channel"];
  notification.title = entry["title"];
  notification.text = entry["text"];
  notification.smallIcon = entry["smallIcon"];
  notification.largeIcon = entry["largeIcon"];
  notification.fireTime = engine::DateTime::FromUnixTicks(fireAt * TicksPerMillisecond);
  return notification;
}

std::optional<NotificationChannel> ReadChannel(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  for (const char* key : {"id", "name", "description", "importance"}) {
    if (!IsText(entry, key)) return std::nullopt;
  }
  return NotificationChannel{entry["id"], entry["name"], entry["description"], entry["importance"]};
}

}  // namespace

// The map keys are not written separately; Decode rebuilds them from each entry's own id. Texts
// must be valid UTF-8, because dump() throws on others.
std::string NotificationCodec::Encode(const NotificationState& state) {
  json channels = json::array();
  for (const auto& [id, channel] : state.channels) {
    channels.push_back({{"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", channel.importance}});
  }
  json pending = json::array();
  for (const auto& [id, notification] : state.pending) {
    pending.push_back({{"id", notification.id},
                       {"channel", notification.channel},
                       {"title", notification.title},
                       {"text", notification.text},
                       {"smallIcon", notification.smallIcon},
                       {"largeIcon", notification.largeIcon},
                       {"fireAtUnixMs", UnixMilliseconds(notification.fireTime)}});
  }
  return json{{"channels", channels}, {"pending", pending}}.dump(2) + "\n";
}

NotificationCodec::Decoded NotificationCodec::Decode(std::string_view text) {
  Decoded decoded;
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("channels") ||
      !document["channels"].is_array() || !document.contains("pending") || !document["pending"].is_array()) {
    decoded.problems.push_back("not a notification schedule");
    return decoded;
  }
  for (const json& entry : document["channels"]) {
    auto channel = ReadChannel(entry);
    // As with notifications below, the first entry under an id stays and a later one is reported.
    if (!channel || decoded.state.channels.contains(channel->id)) {
      decoded.problems.push_back("channel left out: " + entry.dump());
      continue;
    }
    decoded.state.channels.emplace(channel->id, std::move(*channel));
  }
  for (const json& entry : document["pending"]) {
    auto notification = ReadNotification(entry);
    // A second entry under an identifier already read breaks the one-per-identifier rule; the
    // first one stays, as no write of ours makes two.
    if (!notification || decoded.state.pending.contains(notification->id)) {
      decoded.problems.push_back("notification left out: " + entry.dump());
      continue;
    }
    decoded.state.pending.emplace(notification->id, std::move(*notification));
  }
  return decoded;
}

}  // namespace platform
