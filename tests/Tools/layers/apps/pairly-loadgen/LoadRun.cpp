#include "Server/Client/HttpClient.h"
