#include "Vastion/Gaia/Base/LayoutBase.h"

#include "Engine/Engine.h"
#include "Vastion/Gaia/Gaia.h"

namespace vastion {

void LayoutBase::AddSceneStack(bool canBack) {
  isCanBack = canBack;
  nameLayout = Framework().engine().activeScene();
  Framework().gaia().AddLayoutStack(this);
}

}  // namespace vastion
