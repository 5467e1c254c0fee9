#include "Engine/Core/Element.h"
#include "Platform/Backend/Client.h"
#include "Vastion/Gaia/Gaia.h"
#include "Server/Server.h"
