// The title's seed (currencies, statistics, news, catalogs, stores) as TitleConfig builds the
// service's configuration from it. The fuzzer's text takes the place of one shipped document, so
// the checks across documents (store items in the catalog, bundles in known currencies) run on
// real neighbours. A configuration that builds must answer its look-ups, and be shown and compared
// with the shipped one as the operator console does.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "Server/Console/TitleDiff.h"
#include "Server/Console/TitleSections.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfig.h"

namespace {

const std::vector<server::TitleDocument>& ShippedSeed() {
  static const std::vector<server::TitleDocument> documents = [] {
    auto read = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
    if (!read) fuzz::Broken("the shipped seed does not read");
    return read.value();
  }();
  return documents;
}

void Use(const server::TitleConfig& config) {
  for (const server::CurrencyDef& currency : config.currencies()) config.Currency(currency.code);
  if (const server::Catalog* catalog = config.FindCatalog("")) {
    for (const server::CatalogItem& item : catalog->items) item.ToJson(catalog->version).dump();
  }
  static const server::TitleConfig shipped = server::TitleConfig::FromDocuments(ShippedSeed()).value();
  server::TitleSections::Of(config).dump();
  server::TitleDiff::ToJson(server::TitleDiff::Between(shipped, config)).dump();
  server::TitleDiff::ToJson(server::TitleDiff::Between(config, shipped)).dump();
}

}  // namespace

// Selector: the kind of document the rest replaces (the first of that kind, or a new one).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* Kinds[] = {"currencies", "statistics", "news", "catalog", "store", "titledata"};
  fuzz::FuzzInput input(data, size);
  const std::string kind = Kinds[input.Byte() % std::size(Kinds)];
  std::vector<server::TitleDocument> documents = ShippedSeed();
  bool replaced = false;
  for (server::TitleDocument& document : documents) {
    if (document.kind != kind || replaced) continue;
    document.body = std::string(input.Rest());
    replaced = true;
  }
  if (!replaced) documents.push_back({kind, "fuzz", static_cast<std::int64_t>(documents.size()), std::string(input.Rest())});
  if (auto config = server::TitleConfig::FromDocuments(documents)) Use(config.value());
  return 0;
}
