#pragma once
// Fine: its own layer, the standard library, a relative include in its own folder.
#include <string>
#include "Engine/Core/Ref.h"
#include "Ref.h"
// #include "Scripts/GameApp.h" in a comment is no include
#include "Deal/Random.h"
