#pragma once
#include "Engine/Core/Element.h"
#include "Vastion/Enums.h"
