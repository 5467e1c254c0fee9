#include "Server/Server.h"
