#include "Scripts/GameApp.h"
#include "Server/Server.h"
