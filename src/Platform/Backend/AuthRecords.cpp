#include "Platform/Backend/AuthRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

using recordjson::Read;
using recordjson::ReadTime;

// An empty TitleId is written as "" here; BackendClient::WithTitle then fills in the client's
// title id or removes the key.
nlohmann::json ToJson(const SignInWithDeviceRequest& request) {
  return {{"TitleId", request.TitleId}, {"AndroidDeviceId", request.AndroidDeviceId}, {"OS", request.OS},
          {"CreateAccount", request.CreateAccount}};
}

nlohmann::json ToJson(const SignInWithCustomIdRequest& request) {
  return {{"TitleId", request.TitleId}, {"CustomId", request.CustomId}, {"CreateAccount", request.CreateAccount}};
}

nlohmann::json ToJson(const SignInWithEmailRequest& request) {
  return {{"TitleId", request.TitleId}, {"Email", request.Email}, {"Password", request.Password}};
}

nlohmann::json ToJson(const SignInWithGameServicesRequest& request) {
  return {{"TitleId", request.TitleId}, {"ServerAuthCode", request.ServerAuthCode},
          {"CreateAccount", request.CreateAccount}};
}

nlohmann::json ToJson(const LinkGameServicesRequest& request) {
  return {{"ServerAuthCode", request.ServerAuthCode}, {"ForceLink", request.ForceLink}};
}

nlohmann::json ToJson(const AddUsernamePasswordRequest& request) {
  return {{"Username", request.Username}, {"Email", request.Email}, {"Password", request.Password}};
}

// The double braces matter: nlohmann reads a list of pairs as an object, while single braces would
// give the array ["DisplayName", name].
nlohmann::json ToJson(const SetDisplayNameRequest& request) { return {{"DisplayName", request.DisplayName}}; }

nlohmann::json ToJson(const SetAvatarUrlRequest& request) { return {{"ImageUrl", request.ImageUrl}}; }

nlohmann::json ToJson(const GetAccountInfoRequest& request) {
  // Starts as an object because a default json value is null: with no PlayerId the body must be {}
  // and not null.
  nlohmann::json body = nlohmann::json::object();
  if (!request.PlayerId.empty()) body["PlayerId"] = request.PlayerId;
  return body;
}

void from_json(const nlohmann::json& json, SignInResult& result) {
  Read(json, "PlayerId", result.PlayerId);
  Read(json, "SessionTicket", result.SessionTicket);
  Read(json, "NewlyCreated", result.NewlyCreated);
  ReadTime(json, "LastLoginTime", result.LastLoginTime);
  if (const auto token = json.find("EntityToken"); token != json.end() && token->is_object()) {
    ReadTime(*token, "TokenExpiration", result.EntityToken.TokenExpiration);
    if (const auto entity = token->find("Entity"); entity != token->end() && entity->is_object()) {
      Read(*entity, "Id", result.EntityToken.Entity.Id);
      Read(*entity, "Type", result.EntityToken.Entity.Type);
    }
  }
}

// Reads nothing, but get<LinkGameServicesResult>() needs this overload to compile.
void from_json(const nlohmann::json&, LinkGameServicesResult&) {}

void from_json(const nlohmann::json& json, AddUsernamePasswordResult& result) { Read(json, "Username", result.Username); }

void from_json(const nlohmann::json& json, SetDisplayNameResult& result) {
  Read(json, "DisplayName", result.DisplayName);
}

void from_json(const nlohmann::json&, SetAvatarUrlResult&) {}

void from_json(const nlohmann::json& json, GetAccountInfoResult& result) {
  const auto info = json.find("AccountInfo");
  if (info == json.end() || !info->is_object()) return;
  AccountInfo& account = result.AccountInfo;
  Read(*info, "PlayerId", account.PlayerId);
  Read(*info, "Username", account.Username);
  ReadTime(*info, "Created", account.Created);
  if (const auto priv = info->find("PrivateInfo"); priv != info->end() && priv->is_object()) {
    Read(*priv, "Email", account.Email);
  }
  if (const auto device = info->find("AndroidDeviceInfo"); device != info->end() && device->is_object()) {
    Read(*device, "AndroidDeviceId", account.AndroidDeviceId);
  }
  if (const auto services = info->find("GameServicesInfo"); services != info->end() && services->is_object()) {
    Read(*services, "AccountId", account.GameServicesAccountId);
  }
  if (const auto title = info->find("TitleInfo"); title != info->end() && title->is_object()) {
    Read(*title, "DisplayName", account.TitleInfo.DisplayName);
    Read(*title, "AvatarUrl", account.TitleInfo.AvatarUrl);
    ReadTime(*title, "Created", account.TitleInfo.Created);
    ReadTime(*title, "LastLogin", account.TitleInfo.LastLogin);
  }
}

}  // namespace platform
