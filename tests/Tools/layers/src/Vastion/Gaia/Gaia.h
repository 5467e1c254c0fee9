#pragma once
#include "Engine/Core/Element.h"
#include "Platform/Backend/Client.h"
#include "Scripts/GameVariables.h"
