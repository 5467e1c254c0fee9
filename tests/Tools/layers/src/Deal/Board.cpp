// The deal may include only itself.
#include "Deal/Random.h"
#include "Engine/Core/Element.h"
#include "Server/Http/Routes.cpp"
#include <vector>
