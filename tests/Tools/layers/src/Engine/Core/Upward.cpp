#include "Engine/Core/Element.h"
#include "Vastion/Gaia/Gaia.h"
  #  include <Scripts/Screens.h>
#include "../../Platform/Backend/Client.h"
