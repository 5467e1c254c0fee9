/*
 * Carries sign-in, server auth codes and achievements between the game and the game-services HTTP
 * service. Each public call hands Perform() two functions: a job that runs on the queue's thread
 * with the Worker, and a delivery that is posted back to the engine with the result. The session
 * token lives in the Worker and is touched by jobs alone, while m_authenticated and the overview
 * belong to the delivery side, so neither needs a lock. Jobs run one at a time, so a request
 * pushed after Authenticate() finds the token that sign-in left.
 */
#include "Platform/GameServices/GameServicesPlatform.h"

#include <nlohmann/json.hpp>

#include "Engine/Engine.h"
#include "Engine/Tasks/OutsideWork.h"
#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/HttpConnection.h"
#include "Platform/GameServices/AchievementsOverview.h"
#include "Platform/GameServices/GameServicesAccount.h"

namespace platform {
namespace {

// The identity's answer when the session token is missing or expired.
constexpr int NotSignedIn = 4010;

// A reply's JSON body, or why there is none.
struct Answer {
  // Set exactly when the request succeeded; otherwise `failure` says why.
  std::optional<nlohmann::json> body;
  int code = 0;  // the service's error code on failure
  std::string failure;
};

struct SignInOutcome {
  bool signedIn = false;
  std::string note;  // for the SDK's debug lines
};

struct CodeOutcome {
  std::string code;
  std::string note;
};

struct IncrementOutcome {
  bool done = false;
  std::string note;
};

using LoadOutcome = std::optional<std::vector<AchievementProgress>>;

}  // namespace

// What only the worker thread touches: the connection, the account and its session token.
struct GameServicesPlatform::Worker {
  explicit Worker(const GameServicesEnvironment& environment)
      : service(environment.serviceUrl, HttpTimeouts{5, 15}), folder(environment.accountFolder) {}

  // Fails in three ways: no reply at all (code 0), a status outside 200 to 299 (the service's own
  // code, which PostSignedIn() looks at), or a body that is not a JSON object (code 0). Callers
  // can therefore treat a set body as an object without testing it again.
  Answer Post(const std::string& path, const nlohmann::json& body, bool withToken) {
    HttpOutcome http = service.Send("POST", path, body.dump(), "application/json", withToken ? token : std::string());
    if (!http.reply) return {std::nullopt, 0, http.failure};
    if (http.reply->status < 200 || http.reply->status >= 300) {
      const BackendError error = BackendError::FromReply(http.reply->status, http.reply->body);
      return {std::nullopt, error.code, error.errorMessage.empty() ? error.CodeName() : error.errorMessage};
    }
    auto json = nlohmann::json::parse(http.reply->body, nullptr, false);
    if (!json.is_object()) return {std::nullopt, 0, "unreadable reply"};
    return {std::move(json), 0, {}};
  }

  // A token-carrying request; an expired session is signed in again once, with the same account.
  Answer PostSignedIn(const std::string& path, const nlohmann::json& body) {
    Answer answer = Post(path, body, true);
    // Only a NotSignedIn answer to a session that existed is worth a new sign-in. The request is
    // then sent once more and its second answer stands, whatever it is, so a service that keeps
    // refusing cannot cause a loop. If the sign-in fails, the caller gets the first refusal.
    if (answer.body || answer.code != NotSignedIn || token.empty()) return answer;
    if (!SignIn().signedIn) return answer;
    return Post(path, body, true);
  }

  // Signs in with the kept account, or asks for a new one when Load() gives none, which includes a
  // file it has just moved aside. The account of a new sign-in is saved before the token is taken.
  SignInOutcome SignIn() {
    std::string problem;
    const std::optional<GameServicesAccount> kept = GameServicesAccount::Load(folder, problem);
    nlohmann::json body = nlohmann::json::object();
    if (kept) {
      body["AccountId"] = kept->accountId;
      body["AccountSecret"] = kept->secret;
    } else {
      body["DisplayName"] = "Player";
    }
    // Dropped before the request, so a failed sign-in leaves no old session behind and later jobs
    // see that they are not signed in.
    token.clear();
    const Answer answer = Post("/v1/game-services/sign-in", body, false);
    // Captures what Load() reported, because a failed Save() below overwrites `problem`.
    const std::string before = problem.empty() ? std::string() : problem + "; ";
    if (!answer.body) return {false, before + "sign-in failed: " + answer.failure};
    const nlohmann::json& reply = *answer.body;
    const std::string accountId = reply.value("AccountId", std::string());
    if (!kept) {
      const GameServicesAccount made{accountId, reply.value("AccountSecret", std::string())};
      std::string saveProblem;
      // A failed save does not fail the sign-in: the session works, but with no file kept the next
      // sign-in asks for a new account again.
      if (!made.Save(folder, saveProblem)) problem = "the new account could not be kept: " + saveProblem;
    }
    token = reply.value("Token", std::string());
    return {!token.empty(), before + "signed in as " + accountId + (kept ? "" : " (a new account)") +
                                (problem.empty() || kept ? "" : "; " + problem)};
  }

  HttpConnection service;
  std::filesystem::path folder;
  std::string token;
};

GameServicesPlatform::GameServicesPlatform(engine::Engine& engine, GameServicesEnvironment environment,
                                           GameServicesConfiguration configuration)
    : m_engine(engine),
      m_configuration(std::move(configuration)),
      m_overview(std::make_unique<AchievementsOverview>()),
      m_worker(std::make_shared<Worker>(environment)) {}

GameServicesPlatform::~GameServicesPlatform() {
  // Expires the weak pointers held by answers already posted, whose deliveries may use `this`.
  m_alive.reset();
  // The connection is stopped before the queue because m_queue.Stop() waits for the job in
  // progress, which may be in the middle of a request.
  m_worker->service.Stop();
  m_queue.Stop();
}

void GameServicesPlatform::Log(std::string_view line) const {
  if (m_configuration.debugLogging && m_configuration.log) m_configuration.log(std::string(LogPrefix) + std::string(line));
}

// Runs `job` on the worker thread and `deliver` later as work posted to the engine. The job shares
// ownership of the Worker and never touches `this`. The alive check and the destructor are not
// synchronised with each other, so this object must be destroyed on the thread that runs posted
// work; after that no callback arrives.
template <class Result>
void GameServicesPlatform::Perform(std::function<Result(Worker&)> job, std::function<void(const Result&)> deliver) {
  // Held by the queued function, so it lasts until that function is destroyed, whether it ran or
  // was dropped. It is a shared pointer because std::function needs captures that can be copied.
  auto pending = std::make_shared<engine::OutsideWork>(m_engine);
  std::weak_ptr<char> alive = m_alive;
  engine::Engine* engine = &m_engine;
  m_queue.Push([worker = m_worker, job = std::move(job), deliver = std::move(deliver), pending, alive, engine] {
    auto result = std::make_shared<const Result>(job(*worker));
    // Posted before `pending` ends, so a waiting frame wakes with the answer already queued.
    engine->Post([alive, deliver, result] {
      if (!alive.expired()) deliver(*result);
    });
  });
}

void GameServicesPlatform::Authenticate(std::function<void(bool)> onDone) {
  Perform<SignInOutcome>([](Worker& worker) { return worker.SignIn(); },
                         [this, onDone = std::move(onDone)](const SignInOutcome& outcome) {
                           // Set on delivery, not in the job, so ShowAchievementsUI() sees the
                           // change only once the answer has come back.
                           m_authenticated = outcome.signedIn;
                           Log(outcome.note);
                           if (onDone) onDone(outcome.signedIn);
                         });
}

// Hands over an empty code on failure, with the reason going to the log. A forced refresh replaces
// the session before the code is asked for; if that sign-in fails the token is already cleared, so
// later requests are refused until a sign-in succeeds.
void GameServicesPlatform::RequestServerSideAccess(bool forceRefresh, std::function<void(const std::string&)> onCode) {
  Perform<CodeOutcome>(
      [forceRefresh](Worker& worker) -> CodeOutcome {
        if (worker.token.empty()) return {{}, "no server auth code: not signed in"};
        if (forceRefresh) {
          const SignInOutcome again = worker.SignIn();
          if (!again.signedIn) return {{}, "no server auth code: " + again.note};
        }
        const Answer answer = worker.PostSignedIn("/v1/game-services/server-auth-code", nlohmann::json::object());
        if (!answer.body) return {{}, "no server auth code: " + answer.failure};
        return {answer.body->value("ServerAuthCode", std::string()), "server auth code handed over"};
      },
      [this, onCode = std::move(onCode)](const CodeOutcome& outcome) {
        Log(outcome.note);
        if (onCode) onCode(outcome.code);
      });
}

void GameServicesPlatform::IncrementAchievement(const std::string& achievementId, std::int32_t steps,
                                                std::function<void(bool)> onDone) {
  Perform<IncrementOutcome>(
      [achievementId, steps](Worker& worker) -> IncrementOutcome {
        if (worker.token.empty()) return {false, "increment of " + achievementId + " refused: not signed in"};
        // Zero or negative steps are refused here without a request. An increment that got no
        // reply is not sent again by PostSignedIn(), as only a NotSignedIn answer leads to a
        // second try; repeating it blindly could add the steps twice.
        if (steps <= 0) return {false, "increment of " + achievementId + " refused: no steps to add"};
        const Answer answer = worker.PostSignedIn("/v1/game-services/achievements/increment",
                                                  {{"AchievementId", achievementId}, {"Steps", steps}});
        if (!answer.body) return {false, "increment of " + achievementId + " refused: " + answer.failure};
        return {true, achievementId + " now at " + std::to_string(answer.body->value("CurrentSteps", 0LL)) + " steps"};
      },
      [this, onDone = std::move(onDone)](const IncrementOutcome& outcome) {
        Log(outcome.note);
        if (onDone) onDone(outcome.done);
      });
}

// Keeps two cases apart: none means the list could not be read, an empty list means the account
// has no progress. The overview shows a different message for each, so a failure must not be
// turned into an empty list.
void GameServicesPlatform::LoadAchievements(
    std::function<void(const std::optional<std::vector<AchievementProgress>>&)> onLoaded) {
  Perform<LoadOutcome>(
      [](Worker& worker) -> LoadOutcome {
        if (worker.token.empty()) return std::nullopt;
        const Answer answer = worker.PostSignedIn("/v1/game-services/achievements/list", nlohmann::json::object());
        if (!answer.body || !answer.body->contains("Achievements") || !(*answer.body)["Achievements"].is_array()) {
          return std::nullopt;
        }
        std::vector<AchievementProgress> list;
        for (const nlohmann::json& entry : (*answer.body)["Achievements"]) {
          if (!entry.is_object()) continue;
          // Missing fields take defaults, so an entry without TotalSteps gets 0, which
          // AchievementProgress reads as no total known.
          list.push_back({entry.value("AchievementId", std::string()), entry.value("Name", std::string()),
                          entry.value("CurrentSteps", std::int64_t{0}), entry.value("TotalSteps", std::int64_t{0}),
                          entry.value("Unlocked", false)});
        }
        return list;
      },
      [onLoaded = std::move(onLoaded)](const LoadOutcome& loaded) {
        if (onLoaded) onLoaded(loaded);
      });
}

void GameServicesPlatform::ShowAchievementsUI() {
  if (!m_authenticated) {
    Log("achievements overview not shown: not signed in");
    return;
  }
  // The overview opens when the answer arrives, over whatever screen is current then, and a failed
  // load still opens it with a message. Capturing `this` relies on the alive check in Perform().
  LoadAchievements([this](const std::optional<std::vector<AchievementProgress>>& loaded) {
    if (!loaded) Log("achievements overview: the service could not be read");
    m_overview->Show(m_engine, loaded);
  });
}

}  // namespace platform
