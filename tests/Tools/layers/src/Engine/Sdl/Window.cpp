#include "Engine/Core/Element.h"
#include "Scripts/GameApp.h"
