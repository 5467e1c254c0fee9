#include "Server/Http/Routes.h"
#include "Engine/Core/Element.h"
#include "Deal/Board.h"
