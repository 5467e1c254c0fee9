#include "Vastion/Context.h"

#include <cstdlib>
#include <iostream>

#include "Engine/Engine.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Iris/Iris.h"
#include "Vastion/Olympus/Olympus.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace vastion {
namespace {

template <class T>
std::unique_ptr<T> Bound(Context& context) {
  auto manager = std::make_unique<T>();
  manager->BindContext(context);
  return manager;
}

}  // namespace

std::unique_ptr<Context> Context::Create(engine::Engine& engine) {
  std::unique_ptr<Context> context(new Context(engine));
  context->WakeManagers();
  return context;
}

Context::Context(engine::Engine& engine) : m_engine(engine) {
  m_gaia = &Keep(Bound<Gaia>(*this));
  m_hestia = &Keep(Bound<Hestia>(*this));
  m_hermes = &Keep(Bound<Hermes>(*this));
  m_calliope = &Keep(Bound<Calliope>(*this));
  m_iris = &Keep(Bound<Iris>(*this));
  m_pandora = &Keep(Bound<Pandora>(*this));
  m_olympus = &Keep(Bound<Olympus>(*this));
  m_artemis = &Keep(Bound<Artemis>(*this));
  m_ads = &Keep(Bound<AdsManager>(*this));
  m_platforms = &Keep(Bound<PlatformsManager>(*this));
}

Context::~Context() = default;

engine::Clock& Context::clock() const { return m_engine.clock(); }
engine::Random& Context::random() const { return m_engine.random(); }

std::unique_ptr<engine::Element> Context::ManagerElement(const std::type_info& type) {
  auto element = std::make_unique<engine::Element>(engine::ClassName(type) + " (Singleton)");
  element->MarkDontDestroyOnLoad();
  return element;
}

void Context::KeepElement(std::unique_ptr<engine::Element> element) { m_asleep.push_back(std::move(element)); }

void Context::WakeManagers() {
  std::vector<std::unique_ptr<engine::Element>> waking;
  waking.swap(m_asleep);
  for (auto& element : waking) m_engine.world().AttachRoot(std::move(element));
}

Context& ContextBehaviour::Framework() const {
  if (m_context == nullptr) Unbound(*this);
  return *m_context;
}

void ContextBehaviour::Unbound(const engine::Component& who) {
  std::cerr << "pairly: " << who.TypeName() << " was built without its context\n";
  std::abort();
}

}  // namespace vastion
