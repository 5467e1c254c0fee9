// The pairly-server program itself: --help, one start-up line with the real port, a clean exit
// on SIGTERM, a title reload on SIGHUP, settings from a --config file, and admin commands that
// never make a database nobody asked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "SeedCopy.h"
#include "ServerProcess.h"
#include "Server/Client/HttpClient.h"

namespace pairly_test {
namespace {

const std::string& kProgram = ServerProcess::Program();

struct Outcome {
  int exitStatus = -1;
  std::string errors;
};

// Runs the program in `folder` to its end; its standard output is dropped.
Outcome RunIn(const std::string& folder, const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(kProgram.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Outcome outcome;
  char chunk[512];
  for (ssize_t got; (got = read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
    outcome.errors.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

std::string MakeTempFolder() {
  char pattern[] = "/tmp/pairly-program-XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

TEST(ServerProgram, AdminCommandsRefuseToCreateADatabaseUnlessAsked) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::vector<std::vector<std::string>> strays = {
      {"admin", "players"},                                   // no --data-dir: the working folder
      {"admin", "reimport-seed"},
      {"--data-dir", dir + "/dta", "admin", "players"},       // a mistyped folder
      {"admin", "audit", "--db", "sqlite:" + dir + "/nothing.db"},
  };
  for (const auto& arguments : strays) {
    const Outcome outcome = RunIn(dir, arguments);
    EXPECT_EQ(outcome.exitStatus, 1) << arguments.back();
    EXPECT_NE(outcome.errors.find("There is no database at"), std::string::npos) << outcome.errors;
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing is created for " << arguments.back();
  }
  const Outcome created = RunIn(dir, {"--data-dir", dir + "/data", "admin", "players", "--create"});
  EXPECT_EQ(created.exitStatus, 0) << created.errors;
  EXPECT_TRUE(std::filesystem::exists(dir + "/data/pairly.db"));
  const Outcome reused = RunIn(dir, {"--data-dir", dir + "/data", "admin", "players"});
  EXPECT_EQ(reused.exitStatus, 0) << reused.errors;
  std::filesystem::remove_all(dir);
}

// Starts the program serving, with `environment` ("NAME=value") added; returns its first line.
TEST(ServerProgram, TakesThePostgresPasswordFromAFileOrTheEnvironment) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  const std::string password = "from-outside-the-command-line";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  {
    std::ofstream file(dir + "/db-password");
    file << password << "\n";
  }
  std::filesystem::permissions(dir + "/db-password", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct Case {
    std::vector<std::string> extra;
    std::string environment;
  };
  const std::vector<Case> cases = {
      {{"--db-password-file", dir + "/db-password"}, ""},
      {{}, "PAIRLY_DB_PASSWORD=" + password},
  };
  for (const Case& c : cases) {
    const std::string url = cluster.NewDatabaseWithPassword(password);
    ASSERT_FALSE(url.empty());
    std::vector<std::string> arguments = {"--db", url, "--listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    ServerProcess program(arguments, c.environment);
    const std::string line = program.firstLine();
    EXPECT_NE(line.find("listening on"), std::string::npos) << "signed in with the password: " << line;
    EXPECT_EQ(line.find(password), std::string::npos) << line;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerProgram, AnUnreadableOrExposedPasswordFileIsAnError) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  {
    std::ofstream file(dir + "/readable-by-all");
    file << "secret\n";
  }
  std::filesystem::permissions(dir + "/readable-by-all", std::filesystem::perms(0644));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir + "/missing", "cannot read the database password"},
      {dir + "/readable-by-all", "other users may read it (mode 0644); make it owner-only"},
  };
  for (const auto& [file, error] : cases) {
    const Outcome outcome = RunIn(dir, {"--db", "postgresql://nobody@127.0.0.1:1/none", "--db-password-file", file,
                                        "--listen", "127.0.0.1:0"});
    EXPECT_EQ(outcome.exitStatus, 1) << file;
    EXPECT_NE(outcome.errors.find(error), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("secret"), std::string::npos) << outcome.errors;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerProgram, HelpNamesTheOptions) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  FILE* out = popen((kProgram + " --help").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
  EXPECT_EQ(pclose(out), 0);
  for (const char* option : {"--data-dir", "--db", "--durability", "--listen", "admin", "--db-password-file",
                             "--public-url", "--max-connections", "PAIRLY_DB_PASSWORD", "--config",
                             "--title-check-interval", "--db-timeout", "--db-connect-timeout", "--drain-timeout",
                             "--log-format", "--log-file", "--log-level", "--access-log", "--min-free-disk",
                             "--request-queue-timeout"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(ServerProgram, PrintsItsAddressServesAndStopsOnSigterm) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  char pattern[] = "/tmp/pairly-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ServerProcess program({"--data-dir", dir, "--listen", "127.0.0.1:0"});
  const unsigned short port = program.port();
  ASSERT_GT(port, 0) << program.firstLine();
  server::HttpClient client("127.0.0.1", port);
  auto health = client.Send("GET", "/health", "");
  ASSERT_TRUE(health.ok());
  EXPECT_EQ(health->status, 200);
  client.Disconnect();
  EXPECT_EQ(program.End(), 0) << "SIGTERM is a clean stop";
  std::string rest;
  char line[512] = {0};
  while (std::fgets(line, sizeof line, program.output())) rest += line;
  EXPECT_NE(rest.find("pairly-server: stopped"), std::string::npos) << rest;
  std::filesystem::remove_all(dir);
}

int BuyBlueFor(server::HttpClient& client, const std::string& ticket, int price) {
  const std::string body = R"({"ItemId":"BC_BLUE","VirtualCurrency":"GD","Price":)" + std::to_string(price) + "}";
  auto reply = client.Send("POST", "/v1/player/purchase", body, ticket);
  if (!reply) return 0;
  const nlohmann::json answer = reply->Json();
  return reply->status == 200 || !answer.is_object() ? reply->status : answer.value("code", reply->status);
}

TEST(ServerProgram, SighupServesTheTitleAnAdminImportStored) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string seed = CopyShippedSeed(dir);
  const std::vector<std::string> where = {"--data-dir", dir + "/data", "--seed", seed};
  std::vector<std::string> serving = where;
  // A day between checks: only the signal can make it read the new title during the test.
  serving.insert(serving.end(), {"--listen", "127.0.0.1:0", "--title-check-interval", "86400"});
  ServerProcess program(serving);
  ASSERT_GT(program.port(), 0) << program.firstLine();
  server::HttpClient client("127.0.0.1", program.port());
  auto signedIn = client.Send("POST", "/v1/auth/device", R"({"AndroidDeviceId":"hup","CreateAccount":true})");
  ASSERT_TRUE(signedIn.ok());
  const std::string ticket = signedIn->Json().value("SessionTicket", "");
  ASSERT_EQ(BuyBlueFor(client, ticket, 700), 4033);

  EditSeedJson(seed, "catalogs/MainCatalog.json", [](nlohmann::json& catalog) {
    for (nlohmann::json& item : catalog["Items"]) {
      if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = 700;
    }
  });
  std::vector<std::string> reimport = where;
  reimport.insert(reimport.end(), {"admin", "reimport-seed"});
  const Outcome imported = RunIn(dir, reimport);
  ASSERT_EQ(imported.exitStatus, 0) << imported.errors;
  EXPECT_EQ(BuyBlueFor(client, ticket, 700), 4033) << "not read before the signal";

  kill(program.pid(), SIGHUP);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int answer = 0;
  while ((answer = BuyBlueFor(client, ticket, 700)) == 4033 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(answer, 200) << "the new price, without a restart";
  client.Disconnect();
  EXPECT_EQ(program.End(), 0) << "SIGHUP left SIGTERM's clean stop as it was";
  std::filesystem::remove_all(dir);
}

// A seed whose daily reward pays more than its function grants: the server does not start on it,
// and says which table and row, before any player could claim it.
TEST(ServerProgram, RefusesToStartOnASeedWhoseTableRowExceedsItsGrantCap) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string seed = CopyShippedSeed(dir);
  EditSeedJson(seed, "titledata/DailyRewards2.json", [](nlohmann::json& rewards) { rewards["Days"][2]["Amount"] = 51; });
  const Outcome started = RunIn(dir, {"--data-dir", dir + "/data", "--seed", seed, "--listen", "127.0.0.1:0"});
  EXPECT_NE(started.exitStatus, 0);
  EXPECT_NE(started.errors.find("titledata DailyRewards2: Days row 3 pays 51 FC, more than the 50 addedVC grants a call"),
            std::string::npos)
      << started.errors;
  std::filesystem::remove_all(dir);
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

TEST(ServerProgram, TakesItsSettingsFromAConfigFileAndTheFlagsWin) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/pairly-server.toml";
  WriteFile(file,
            "# settings\n"
            "data-dir = \"" + dir + "/from-file\"  # a comment after a value\n"
            "listen = \"127.0.0.1:0\"\n"
            "workers = 2\n"
            "title-check-interval = 10\n",
            0644);
  const std::string documented = std::string(PAIRLY_TITLE_SEED_DIR) + "/../../docs/pairly-server.toml";
  struct Case {
    std::vector<std::string> arguments;
    std::string database;
  };
  const std::vector<Case> cases = {
      {{"--config", file}, "sqlite:" + dir + "/from-file/pairly.db"},
      {{"--config", file, "--data-dir", dir + "/from-flag"}, "sqlite:" + dir + "/from-flag/pairly.db"},
      // The documented example is a valid file.
      {{"--config", documented, "--data-dir", dir + "/example", "--listen", "127.0.0.1:0"},
       "sqlite:" + dir + "/example/pairly.db"},
  };
  for (const Case& c : cases) {
    ServerProcess program(c.arguments);
    const std::string line = program.firstLine();
    EXPECT_NE(line.find("listening on http://127.0.0.1:"), std::string::npos) << line;
    EXPECT_NE(line.find("(database " + c.database + ")"), std::string::npos) << line;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerProgram, RefusesAConfigFileWithAnUnknownKeyOrAnExposedPassword) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string pg = "db = \"postgresql://pairly@127.0.0.1:1/pairly\"\n";
  struct Case {
    std::string text;
    mode_t mode;
    std::vector<std::string> extra;
    int exitStatus;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"data-dri = \"/srv/pairly\"\n", 0600, {}, 2, "unknown setting data-dri"},
      {"listen = 127.0.0.1:0\n", 0600, {}, 2, "--config:"},
      {"[admin]\ncreate = true\n", 0600, {}, 2, "[admin] is not a setting"},
      {pg + "db-password = \"p#ss\"\n", 0640, {}, 1,
       "holds the database password but other users may read it (mode 0640)"},
      {"db = \"postgresql://pairly:secret@127.0.0.1:1/pairly\"\n", 0644, {}, 1, "(mode 0644)"},
      {pg, 0644, {"--db-password", "secret"}, 2, "read from the --config file only"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string file = dir + "/case" + std::to_string(i) + ".toml";
    WriteFile(file, c.text, c.mode);
    std::vector<std::string> arguments = {"--config", file, "--data-dir", dir, "--listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Outcome outcome = RunIn(dir, arguments);
    EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.text;
    EXPECT_NE(outcome.errors.find(c.error), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("secret"), std::string::npos) << "the password is never repeated";
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerProgram, SignsInWithThePasswordOfAnOwnerOnlyConfigFile) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  const std::string password = "with # and spaces";  // a '#' inside a TOML string is no comment
  const std::string url = cluster.NewDatabaseWithPassword(password);
  ASSERT_FALSE(url.empty());
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/pairly-server.toml";
  WriteFile(file, "db = \"" + url + "\"\ndb-password = \"" + password + "\"\nlisten = \"127.0.0.1:0\"\n", 0600);
  ServerProcess program({"--config", file});
  const std::string line = program.firstLine();
  EXPECT_NE(line.find("listening on"), std::string::npos) << "signed in with the file's password: " << line;
  EXPECT_EQ(line.find(password), std::string::npos) << line;
  std::filesystem::remove_all(dir);
}

// SQLite serves one server process: a second one on the same file is refused, and says which
// process holds it, instead of running beside it.
TEST(ServerProgram, ASecondServerOnOneSqliteDatabaseIsRefusedNamingTheFirst) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  ServerProcess first({"--data-dir", dir, "--listen", "127.0.0.1:0"});
  ASSERT_GT(first.port(), 0) << first.firstLine();
  const Outcome second = RunIn(dir, {"--data-dir", dir, "--listen", "127.0.0.1:0"});
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_NE(second.errors.find("pid " + std::to_string(first.pid()) + ", http://127.0.0.1:" +
                               std::to_string(first.port())),
            std::string::npos)
      << second.errors;
  const Outcome admin = RunIn(dir, {"--data-dir", dir, "admin", "players"});
  EXPECT_EQ(admin.exitStatus, 0) << "admin commands still run beside it: " << admin.errors;
  EXPECT_EQ(first.End(), 0);
  ServerProcess again({"--data-dir", dir, "--listen", "127.0.0.1:0"});
  EXPECT_GT(again.port(), 0) << "the first one's stop freed the database: " << again.firstLine();
  std::filesystem::remove_all(dir);
}

// Who changed what: the admin commands that change data each leave a row that admin history lists.
TEST(ServerProgram, AdminCommandsThatChangeDataLeaveATrail) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  const auto output = [&](const std::string& arguments) {
    FILE* out = popen((kProgram + " --data-dir " + dir + "/data " + arguments + " 2>&1").c_str(), "r");
    std::string text;
    char chunk[512];
    while (out != nullptr && std::fgets(chunk, sizeof chunk, out)) text += chunk;
    if (out != nullptr) pclose(out);
    return text;
  };
  {
    ServerProcess program({"--data-dir", dir + "/data", "--listen", "127.0.0.1:0"});
    ASSERT_GT(program.port(), 0);
    server::HttpClient client("127.0.0.1", program.port());
    ASSERT_TRUE(client.Post("/v1/auth/device", {{"AndroidDeviceId", "trail"}, {"CreateAccount", true}}).ok());
  }
  const std::string players = output("admin players");
  const std::string firstRow = players.substr(players.find('\n') + 1);  // under the header
  const std::string playerId = firstRow.substr(0, firstRow.find(' '));
  ASSERT_FALSE(playerId.empty()) << players;
  output("admin grant " + playerId + " GD 250 --reason refund-42");
  output("admin charge " + playerId + " GD 50");
  output("admin reimport-seed");
  output("admin backup " + dir + "/copy.db");
  output("admin restore " + dir + "/copy.db");
  const std::string history = output("admin history");
  for (const std::string& expected : {playerId + " GD +250 -> 1250 (refund-42)", playerId + " GD -50 -> 1200",
                                      std::string("reimport-seed"), "restore  from " + dir + "/copy.db"}) {
    EXPECT_NE(history.find(expected), std::string::npos) << expected << " in\n" << history;
  }
  EXPECT_EQ(history.find("backup"), std::string::npos) << "a backup changes nothing: " << history;
  std::filesystem::remove_all(dir);
}

// Operator accounts from the command line: the password from standard input when it is no
// terminal, every change in the admin trail, and the mistakes an operator makes refused.
TEST(ServerProgram, AdminOperatorCommandsKeepTheConsolesAccounts) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  const std::string dir = MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  struct Run {
    int status;
    std::string text;
  };
  const auto run = [&](const std::string& input, const std::string& arguments) {
    const std::string command = "printf '" + input + "' | " + kProgram + " admin --create --data-dir " + dir + " " +
                                arguments + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    Run result{-1, {}};
    char chunk[512];
    while (out != nullptr && std::fgets(chunk, sizeof chunk, out)) result.text += chunk;
    if (out != nullptr) result.status = WEXITSTATUS(pclose(out));
    return result;
  };
  EXPECT_EQ(run("long-enough-password\\n", "operator add ann --role support").status, 0);
  EXPECT_EQ(run("another-long-password\\n", "operator add val --role viewer").status, 0);
  struct Refused {
    std::string input;
    std::string arguments;
    std::string says;
  };
  const std::vector<Refused> refusals = {
      {"long-enough-password\\n", "operator add ann --role admin", "already"},
      {"short\\n", "operator add bob --role admin", "at least 10 characters"},
      {"", "operator add bob --role admin", "no password"},
      {"long-enough-password\\n", "operator add 'bo b' --role admin", "letters, digits"},
      {"long-enough-password\\n", "operator add bob --role owner", "role"},
      {"", "operator set-role nobody admin", "no operator nobody"},
      {"", "operator remove nobody", "no operator nobody"},
  };
  for (const Refused& refused : refusals) {
    const Run result = run(refused.input, refused.arguments);
    EXPECT_NE(result.status, 0) << refused.arguments << ": " << result.text;
    EXPECT_NE(result.text.find(refused.says), std::string::npos) << refused.arguments << ": " << result.text;
  }
  EXPECT_EQ(run("", "operator set-role val admin").status, 0);
  EXPECT_EQ(run("", "operator remove ann").status, 0);
  const std::string listed = run("", "operator list").text;
  EXPECT_NE(listed.find("val  admin"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("ann"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("password"), std::string::npos) << listed;
  const std::string history = run("", "history").text;
  for (const std::string expected : {"operator add  ann as support", "operator add  val as viewer",
                                     "operator set-role  val to admin", "operator remove  ann"}) {
    EXPECT_NE(history.find(expected), std::string::npos) << expected << " in\n" << history;
  }
  EXPECT_EQ(history.find("long-enough-password"), std::string::npos) << "no password in the trail";
  std::filesystem::remove_all(dir);
}

// The example configuration file is the program's own list of settings, so it cannot miss one.
TEST(ServerProgram, TheExampleConfigFileListsEverySettingTheProgramHas) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  FILE* out = popen((kProgram + " --print-config-example").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string generated;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) generated += chunk;
  EXPECT_EQ(pclose(out), 0);
  const std::string documented = std::string(PAIRLY_TITLE_SEED_DIR) + "/../../docs/pairly-server.toml";
  std::ifstream in(documented);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, generated) << "regenerate it: pairly-server --print-config-example > docs/pairly-server.toml";
  for (const char* key : {"# trusted-proxy = ", "# drain-delay = ", "# log-file = ", "# header-timeout = "}) {
    EXPECT_NE(generated.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace pairly_test
