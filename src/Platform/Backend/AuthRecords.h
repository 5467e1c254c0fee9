#pragma once
// Sign-in, account linking and account records. A sign-in whose `TitleId` is empty is sent
// with the title id the client was given.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

struct SignInWithDeviceRequest {
  std::string TitleId;
  std::string AndroidDeviceId;
  std::string OS;
  bool CreateAccount = false;
};

struct SignInWithCustomIdRequest {
  std::string TitleId;
  std::string CustomId;
  bool CreateAccount = false;
};

struct SignInWithEmailRequest {
  std::string TitleId;
  std::string Email;
  std::string Password;
};

struct SignInWithGameServicesRequest {
  std::string TitleId;
  std::string ServerAuthCode;
  bool CreateAccount = false;
};

// The player's entity: what entity files belong to.
struct EntityKey {
  std::string Id;
  std::string Type;
};

// Holds whose token it is and when it ends; the token's own text has no field here.
struct EntityToken {
  EntityKey Entity;
  std::optional<engine::DateTime> TokenExpiration;
};

struct SignInResult {
  std::string PlayerId;
  // For the caller's information: BackendClient takes its own copy from the raw reply and sends
  // that one.
  std::string SessionTicket;
  bool NewlyCreated = false;
  // The type is qualified because the member has the same name and would otherwise hide it.
  platform::EntityToken EntityToken;
  std::optional<engine::DateTime> LastLoginTime;
};

struct LinkGameServicesRequest {
  std::string ServerAuthCode;
  bool ForceLink = false;
};
struct LinkGameServicesResult {};

struct AddUsernamePasswordRequest {
  std::string Username;
  std::string Email;
  std::string Password;
};
struct AddUsernamePasswordResult {
  std::string Username;
};

struct SetDisplayNameRequest {
  std::string DisplayName;
};
struct SetDisplayNameResult {
  std::string DisplayName;
};

struct SetAvatarUrlRequest {
  std::string ImageUrl;
};
// Has no fields: reaching the success handler is the whole answer.
struct SetAvatarUrlResult {};

struct GetAccountInfoRequest {
  std::string PlayerId;  // empty: the signed-in player
};

struct TitleAccountInfo {
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarUrl;
  std::optional<engine::DateTime> Created;
  std::optional<engine::DateTime> LastLogin;
};

struct AccountInfo {
  std::string PlayerId;
  std::optional<std::string> Username;
  std::optional<std::string> Email;
  // The sign-ins linked besides the e-mail: the device identifier, the game-services account.
  std::optional<std::string> AndroidDeviceId;
  std::optional<std::string> GameServicesAccountId;
  std::optional<engine::DateTime> Created;
  TitleAccountInfo TitleInfo;
};

struct GetAccountInfoResult {
  platform::AccountInfo AccountInfo;
};

// Only json_fwd.hpp is included above, so a file that uses the returned value must include the
// full nlohmann header.
nlohmann::json ToJson(const SignInWithDeviceRequest& request);
nlohmann::json ToJson(const SignInWithCustomIdRequest& request);
nlohmann::json ToJson(const SignInWithEmailRequest& request);
nlohmann::json ToJson(const SignInWithGameServicesRequest& request);
nlohmann::json ToJson(const LinkGameServicesRequest& request);
nlohmann::json ToJson(const AddUsernamePasswordRequest& request);
nlohmann::json ToJson(const SetDisplayNameRequest& request);
nlohmann::json ToJson(const SetAvatarUrlRequest& request);
nlohmann::json ToJson(const GetAccountInfoRequest& request);

// nlohmann finds these by argument-dependent lookup, so they must keep this name and stay in the
// namespace of their result types.
void from_json(const nlohmann::json& json, SignInResult& result);
void from_json(const nlohmann::json& json, LinkGameServicesResult& result);
void from_json(const nlohmann::json& json, AddUsernamePasswordResult& result);
void from_json(const nlohmann::json& json, SetDisplayNameResult& result);
void from_json(const nlohmann::json& json, SetAvatarUrlResult& result);
void from_json(const nlohmann::json& json, GetAccountInfoResult& result);

}  // namespace platform
