// Sign-ins of every kind, the accounts they create (or not), linking rules and session tickets.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Signs players in over HTTP by device id, custom id, email and game-services code, and checks the
// accounts, links and tickets that result. The helpers supply what the tests start from: a
// game-services account, further one-time codes for it, and an email added under a player's
// session ticket. Expiry is tested by moving the fixture's clock forward instead of waiting. The
// tests run once for each storage backend, so what they expect must hold on both.
class Auth : public ServerTest {
 protected:
  // A local game-services account and a one-time server auth code for it.
  nlohmann::json GameServicesAccount() {
    // Signing in without an AccountId makes a new account. The reply holds its id, secret and
    // token and a first ServerAuthCode, all of which the tests use later.
    const Reply reply = Post("/v1/game-services/sign-in", {{"DisplayName", "Ann"}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body;
  }
  std::string FreshCode(const nlohmann::json& account) {
    // The account's own token goes where other calls pass a session ticket. A test needs a new
    // code for each further step, since a successful sign-in uses one up.
    const Reply reply = Post("/v1/game-services/server-auth-code", nlohmann::json::object(), account["Token"]);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body["ServerAuthCode"];
  }
  Reply AddEmail(const Player& player, const std::string& email, const std::string& password = "secret-1") {
    // The player's id doubles as the username, which keeps usernames distinct between players and
    // is what the account info test expects to read back.
    return Post("/v1/account/add-username-password",
                {{"Username", player.id}, {"Email", email}, {"Password", password}}, player.ticket);
  }
};

// Lets one loop run the same checks on two routes that differ only in path and in the name of the
// id field.
struct IdSignIn {
  const char* route;
  const char* idKey;
};

TEST_P(Auth, DeviceAndCustomIdsCreateAccountsOnlyWhenAsked) {
  for (const IdSignIn& kind : {IdSignIn{"/v1/auth/device", "AndroidDeviceId"}, IdSignIn{"/v1/auth/custom", "CustomId"}}) {
    SCOPED_TRACE(kind.route);
    // The id is the one created just below, so the NewlyCreated flag there also shows that this
    // refusal left no account behind.
    const Reply refused = Post(kind.route, {{kind.idKey, "abc"}, {"CreateAccount", false}});
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.code(), 1001);
    const Reply created = Post(kind.route, {{kind.idKey, "abc"}, {"CreateAccount", true}, {"TitleId", "PAIR1"}});
    ASSERT_EQ(created.status, 200) << created.body.dump();
    EXPECT_TRUE(created.body["NewlyCreated"]);
    EXPECT_EQ(created.body["PlayerId"].get<std::string>().size(), 16u);
    EXPECT_EQ(created.body["SessionTicket"].get<std::string>().size(), 64u);
    EXPECT_EQ(created.body["EntityToken"]["Entity"]["Type"], "player");
    // CreateAccount is left out: an existing account needs no permission to sign in. The player
    // stays the same, but each sign-in hands out a different ticket.
    const Reply again = Post(kind.route, {{kind.idKey, "abc"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["NewlyCreated"]);
    EXPECT_EQ(again.body["PlayerId"], created.body["PlayerId"]);
    EXPECT_NE(again.body["SessionTicket"], created.body["SessionTicket"]);
  }
  // The same text as a device id and as a custom id names two accounts.
  EXPECT_NE(Post("/v1/auth/device", {{"AndroidDeviceId", "abc"}}).body["PlayerId"],
            Post("/v1/auth/custom", {{"CustomId", "abc"}}).body["PlayerId"]);
}

TEST_P(Auth, ANewAccountStartsWithTheConfiguredBalances) {
  const Player player = NewPlayer();
  const nlohmann::json balances = Balances(player);
  // Compares the whole object, so currencies at zero must be listed too and an unexpected one
  // fails the test.
  EXPECT_EQ(balances, (nlohmann::json{{"GD", 1000}, {"EG", 10}, {"TR", 0}, {"FC", 0}, {"FB", 0}}));
}

TEST_P(Auth, AnotherTitleIsRefused) {
  // CreateAccount is true, so a missing account cannot be the reason for the refusal; only the
  // title differs from the accepted PAIR1.
  const Reply reply = Post("/v1/auth/device", {{"AndroidDeviceId", "a"}, {"CreateAccount", true}, {"TitleId", "OTHER"}});
  EXPECT_EQ(reply.code(), 4005);
}

TEST_P(Auth, EmailSignInNeedsAnAddedAddressAndTheRightPassword) {
  // An address nobody has added gets the same code as an unknown device id, while a wrong password
  // for a known one gets 4020.
  EXPECT_EQ(Post("/v1/auth/email", {{"Email", "ann@example.com"}, {"Password", "secret-1"}}).code(), 1001);
  const Player player = NewPlayer();
  // Added in mixed case and used in lower case below: letter case does not matter in an address.
  const Reply added = AddEmail(player, "Ann@Example.com");
  ASSERT_EQ(added.status, 200) << added.body.dump();
  const Reply signedIn = Post("/v1/auth/email", {{"Email", "ann@example.com"}, {"Password", "secret-1"}});
  ASSERT_EQ(signedIn.status, 200) << signedIn.body.dump();
  EXPECT_EQ(signedIn.body["PlayerId"], player.id);
  const Reply wrong = Post("/v1/auth/email", {{"Email", "ann@example.com"}, {"Password", "secret-2"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.code(), 4020);
  EXPECT_FALSE(wrong.body["errorDetails"].empty()) << "the game shows the details";
}

TEST_P(Auth, AnEmailBelongsToOneAccountAndAnAccountHasOneEmail) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  ASSERT_EQ(AddEmail(ann, "ann@example.com").status, 200);
  // Ann's address in other capitals still counts as taken.
  EXPECT_EQ(AddEmail(bob, "ANN@example.com").code(), 1011);
  // A free address, refused because Ann already has one.
  EXPECT_EQ(AddEmail(ann, "ann2@example.com").code(), 1011);
  // Bob's refused attempt stored nothing: his own address can still be added.
  EXPECT_EQ(AddEmail(bob, "bob@example.com").status, 200);
}

TEST_P(Auth, AddingAnEmailChecksItsFields) {
  const Player player = NewPlayer();
  struct Case {
    nlohmann::json body;
    const char* field;
  };
  // Each body has one bad or missing field and is otherwise valid, so the field named in
  // errorDetails can only be that one.
  const Case cases[] = {
      {{{"Username", player.id}, {"Email", "not-an-address"}, {"Password", "secret-1"}}, "Email"},
      {{{"Username", player.id}, {"Email", "a@b.c"}, {"Password", "short"}}, "Password"},
      {{{"Username", "a/b"}, {"Email", "a@b.c"}, {"Password", "secret-1"}}, "Username"},
      {{{"Email", "a@b.c"}, {"Password", "secret-1"}}, "Username"},
      {{{"Username", player.id}, {"Email", 5}, {"Password", "secret-1"}}, "Email"},
  };
  for (const Case& c : cases) {
    const Reply reply = Post("/v1/account/add-username-password", c.body, player.ticket);
    EXPECT_EQ(reply.code(), 4001) << c.body.dump();
    EXPECT_TRUE(reply.body["errorDetails"].contains(c.field)) << reply.body.dump();
  }
}

TEST_P(Auth, ATakenUsernameIsRefused) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  ASSERT_EQ(Post("/v1/account/add-username-password",
                 {{"Username", "shared"}, {"Email", "ann@example.com"}, {"Password", "secret-1"}}, ann.ticket)
                .status,
            200);
  // The address is free and Bob has none yet, so only the username clashes; that has its own code,
  // apart from the 1011 for emails.
  EXPECT_EQ(Post("/v1/account/add-username-password",
                 {{"Username", "shared"}, {"Email", "bob@example.com"}, {"Password", "secret-1"}}, bob.ticket)
                .code(),
            4021);
}

TEST_P(Auth, GameServicesCodeSignsInOnceAndCreatesOnlyWhenAsked) {
  const nlohmann::json account = GameServicesAccount();
  const std::string code = account["ServerAuthCode"];
  // The account is not linked to a player and CreateAccount is missing, so there is nobody to sign
  // in.
  EXPECT_EQ(Post("/v1/auth/game-services", {{"ServerAuthCode", code}}).code(), 1001);
  // The refusal above did not use the code up.
  const Reply created = Post("/v1/auth/game-services", {{"ServerAuthCode", code}, {"CreateAccount", true}});
  ASSERT_EQ(created.status, 200) << created.body.dump();
  EXPECT_TRUE(created.body["NewlyCreated"]);
  EXPECT_EQ(Post("/v1/auth/game-services", {{"ServerAuthCode", code}, {"CreateAccount", true}}).code(), 4022)
      << "a code works once";
  // A new code for the same game-services account leads to the same player, now without
  // CreateAccount: the link belongs to the account, not to the code.
  const Reply again = Post("/v1/auth/game-services", {{"ServerAuthCode", FreshCode(account)}});
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["PlayerId"], created.body["PlayerId"]);
}

TEST_P(Auth, ServerAuthCodesExpire) {
  const nlohmann::json account = GameServicesAccount();
  // Six minutes is past a code's lifetime. An expired code is answered like a used one, with 4022.
  clock->AdvanceSeconds(6 * 60);
  EXPECT_EQ(Post("/v1/auth/game-services", {{"ServerAuthCode", account["ServerAuthCode"]}, {"CreateAccount", true}}).code(),
            4022);
}

TEST_P(Auth, GameServicesAccountsNeedTheirSecret) {
  const nlohmann::json account = GameServicesAccount();
  EXPECT_EQ(Post("/v1/game-services/sign-in", {{"AccountId", account["AccountId"]}, {"AccountSecret", "guess"}}).code(),
            4023);
  // The right secret signs in to the existing account, but the reply leaves the secret out, so a
  // client has to keep the one from its first sign-in.
  const Reply back =
      Post("/v1/game-services/sign-in", {{"AccountId", account["AccountId"]}, {"AccountSecret", account["AccountSecret"]}});
  ASSERT_EQ(back.status, 200);
  EXPECT_FALSE(back.body.contains("AccountSecret")) << "the secret is handed out once";
}

TEST_P(Auth, LinkingGameServicesNeverTakesOverAnotherLink) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  const nlohmann::json account = GameServicesAccount();
  ASSERT_EQ(Post("/v1/account/link-game-services", {{"ServerAuthCode", account["ServerAuthCode"]}}, ann.ticket).status,
            200);
  // Linked to Ann: Bob cannot link it, forced or not.
  EXPECT_EQ(Post("/v1/account/link-game-services", {{"ServerAuthCode", FreshCode(account)}, {"ForceLink", true}},
                 bob.ticket)
                .code(),
            1011);
  // Ann cannot link a second game-services account.
  const nlohmann::json other = GameServicesAccount();
  EXPECT_EQ(Post("/v1/account/link-game-services", {{"ServerAuthCode", other["ServerAuthCode"]}}, ann.ticket).code(), 1011);
  // Signing in with the linked account reaches Ann.
  const Reply signedIn = Post("/v1/auth/game-services", {{"ServerAuthCode", FreshCode(account)}});
  ASSERT_EQ(signedIn.status, 200);
  EXPECT_EQ(signedIn.body["PlayerId"], ann.id);
}

TEST_P(Auth, TicketsExpireAndUnknownTicketsAreRefused) {
  const Player player = NewPlayer();
  EXPECT_EQ(Post("/v1/player/inventory", nlohmann::json::object()).code(), 4010);
  // As long as a real ticket but never issued, so it fails on lookup; sending no ticket at all
  // gives 4010 instead.
  EXPECT_EQ(Post("/v1/player/inventory", nlohmann::json::object(), std::string(64, 'a')).code(), 4011);
  EXPECT_EQ(Post("/v1/player/inventory", nlohmann::json::object(), player.ticket).status, 200);
  // One second more than a day. The same ticket was accepted just before, so only the time can
  // have ended it.
  clock->AdvanceSeconds(24 * 60 * 60 + 1);
  const Reply expired = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.code(), 4011);
}

TEST_P(Auth, AccountInfoShowsTheSignInsAndNamesOnlyTheCaller) {
  const Player ann = NewPlayer("ann-phone");
  const Player bob = NewPlayer();
  ASSERT_EQ(Post("/v1/account/display-name", {{"DisplayName", "CHEATS"}}, ann.ticket).status, 200);
  ASSERT_EQ(Post("/v1/account/avatar", {{"ImageUrl", "https://example.com/a.png"}}, ann.ticket).status, 200);
  ASSERT_EQ(AddEmail(ann, "ann@example.com").status, 200);
  const Reply info = Post("/v1/account/info", nlohmann::json::object(), ann.ticket);
  ASSERT_EQ(info.status, 200);
  const nlohmann::json& account = info.body["AccountInfo"];
  EXPECT_EQ(account["PlayerId"], ann.id);
  // AddEmail sent the player id as the username, hence the match.
  EXPECT_EQ(account["Username"], ann.id);
  EXPECT_EQ(account["TitleInfo"]["DisplayName"], "CHEATS");
  EXPECT_EQ(account["TitleInfo"]["AvatarUrl"], "https://example.com/a.png");
  EXPECT_EQ(account["PrivateInfo"]["Email"], "ann@example.com");
  EXPECT_EQ(account["AndroidDeviceInfo"]["AndroidDeviceId"], "ann-phone");
  // Bob exists, but Ann's ticket only opens her own account.
  EXPECT_EQ(Post("/v1/account/info", {{"PlayerId", bob.id}}, ann.ticket).code(), 4012);
  // An avatar must be a web address: the https one above was stored, a script one is refused as a
  // bad field.
  EXPECT_EQ(Post("/v1/account/avatar", {{"ImageUrl", "javascript:alert(1)"}}, ann.ticket).code(), 4001);
  EXPECT_EQ(Post("/v1/account/display-name", {{"DisplayName", std::string(26, 'x')}}, ann.ticket).code(), 4001);
}

// Runs each test above once per storage backend.
PAIRLY_BOTH_BACKENDS(Auth);

}  // namespace
}  // namespace pairly_test
