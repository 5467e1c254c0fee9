// Entity files end to end: initiate, PUT the bytes to the returned address, finalize, list with
// download addresses, GET them back; the pending-operation rule, abort, and unsafe names.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Takes files through the upload protocol over HTTP. Files posts the initiate, finalize and abort
// steps with the player's ticket, while the bytes travel by PUT and GET to addresses the service
// returned. An initiated name stays pending until it is finalized, aborted or lapsed, and a second
// initiation in between is refused. Finalizing counts only after bytes have arrived, and a file
// that was never finalized is not listed.
class EntityFiles : public ServerTest {
 protected:
  nlohmann::json Entity(const Player& player) { return {{"Id", player.entityId}, {"Type", "player"}}; }
  Reply Files(const std::string& step, const Player& player, const std::vector<std::string>& names) {
    return Post("/v1/files/" + step, {{"Entity", Entity(player)}, {"FileNames", names}}, player.ticket);
  }
  // "http://127.0.0.1:PORT/v1/..." -> "/v1/..."
  std::string PathOf(const std::string& url) {
    // The fixture's client takes a path, not a full address, so the service's own base is cut off.
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    const std::string base = service->baseUrl();
    EXPECT_EQ(url.rfind(base, 0), 0u) << url;
    return url.substr(base.size());
  }
};

TEST_P(EntityFiles, UploadListAndDownloadRoundTrip) {
  const Player player = NewPlayer();
  const Reply started = Files("initiate-upload", player, {"save.bin"});
  ASSERT_EQ(started.status, 200) << started.body.dump();
  ASSERT_EQ(started.body["UploadDetails"].size(), 1u);
  // The length is given because the data starts with a NUL, at which a plain C string would end: 3
  // raw bytes, 9 of text and the newline make 13. The byte 0xFF is not valid UTF-8, so any
  // treatment as text would spoil the comparison.
  const std::string bytes("\x00\x01\xffsave data\n", 13);
  // The PUT carries no ticket, and neither does the GET further down; the returned address is
  // enough.
  auto put = client->Send("PUT", PathOf(started.body["UploadDetails"][0]["UploadUrl"]), bytes, {},
                          "application/octet-stream");
  ASSERT_TRUE(put.ok());
  ASSERT_EQ(put->status, 200) << put->body;
  const Reply finalized = Files("finalize-upload", player, {"save.bin"});
  ASSERT_EQ(finalized.status, 200) << finalized.body.dump();
  EXPECT_EQ(finalized.body["ProfileVersion"], 1);

  const Reply listed = Post("/v1/files/list", {{"Entity", Entity(player)}}, player.ticket);
  ASSERT_EQ(listed.status, 200);
  // A reference into listed, which must therefore stay alive until the download address has been
  // used.
  const nlohmann::json& file = listed.body["Metadata"]["save.bin"];
  EXPECT_EQ(file["Size"], bytes.size());
  auto got = client->Send("GET", PathOf(file["DownloadUrl"]), "");
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, bytes);
}

TEST_P(EntityFiles, ASecondInitiationWhilePendingAnswers1350UntilAborted) {
  const Player player = NewPlayer();
  ASSERT_EQ(Files("initiate-upload", player, {"a.txt"}).status, 200);
  // The same request as just before; only the pending state differs, and the abort clears it.
  const Reply pending = Files("initiate-upload", player, {"a.txt"});
  EXPECT_EQ(pending.code(), 1350);
  ASSERT_EQ(Files("abort-upload", player, {"a.txt"}).status, 200);
  EXPECT_EQ(Files("initiate-upload", player, {"a.txt"}).status, 200);
  // A pending upload that was never used lapses.
  clock->AdvanceSeconds(16 * 60);
  // This initiation follows neither a finalize nor an abort, so it passes only because the one
  // pending for 16 minutes no longer counts.
  EXPECT_EQ(Files("initiate-upload", player, {"a.txt"}).status, 200);
}

TEST_P(EntityFiles, FinalizingWithoutUploadedBytesIsRefused) {
  const Player player = NewPlayer();
  // A name that was never initiated and one initiated without bytes get the same code, 4062.
  EXPECT_EQ(Files("finalize-upload", player, {"never.txt"}).code(), 4062);
  ASSERT_EQ(Files("initiate-upload", player, {"empty.txt"}).status, 200);
  EXPECT_EQ(Files("finalize-upload", player, {"empty.txt"}).code(), 4062);
  EXPECT_EQ(Files("initiate-upload", player, {"empty.txt"}).code(), 1350) << "the refused finalize kept it pending";
  EXPECT_TRUE(Post("/v1/files/list", {{"Entity", Entity(player)}}, player.ticket).body["Metadata"].empty());
}

TEST_P(EntityFiles, UnsafeNamesAndOtherEntitiesAreRefused) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  // Each name is refused with 4060 at initiation, before an address is handed out: separators of
  // both kinds, the dot names, the empty name, a control character and a colon.
  for (const char* name : {"../escape", "a/b", "a\\b", "..", ".", "", "bad\nname", "c:boot"}) {
    EXPECT_EQ(Files("initiate-upload", ann, {name}).code(), 4060) << name;
  }
  // Ann's ticket with bob's entity: the names are harmless, so 4012 comes from the ownership
  // check, for writing and for listing.
  EXPECT_EQ(Post("/v1/files/initiate-upload", {{"Entity", Entity(bob)}, {"FileNames", {"x"}}}, ann.ticket).code(), 4012);
  EXPECT_EQ(Post("/v1/files/list", {{"Entity", {{"Id", bob.entityId}}}}, ann.ticket).code(), 4012);
  EXPECT_EQ(Send("GET", "/v1/files/download/" + std::string(64, '0'), "").status, 404);
  EXPECT_EQ(Send("PUT", "/v1/files/upload/" + std::string(64, '0'), "x").status, 404);
}

TEST_P(EntityFiles, AnUploadLargerThanTheLimitIsRefused) {
  const Player player = NewPlayer();
  const Reply started = Files("initiate-upload", player, {"big.bin"});
  ASSERT_EQ(started.status, 200);
  // One byte over the configured limit, the smallest upload that must be refused. The health call
  // then shows that the oversized body did not take the service down.
  auto put = client->Send("PUT", PathOf(started.body["UploadDetails"][0]["UploadUrl"]),
                          std::string(config.maxFileBytes + 1, 'x'), {}, "application/octet-stream");
  ASSERT_TRUE(put.ok());
  EXPECT_EQ(put->status, 413);
  EXPECT_EQ(Send("GET", "/health", "").status, 200) << "the service keeps serving";
}

PAIRLY_BOTH_BACKENDS(EntityFiles);

}  // namespace
}  // namespace pairly_test
