#include "EmbeddedBackend.h"
#include "Server/Server.h"
#include "Scripts/GameApp.h"
