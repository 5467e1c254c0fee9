// The deal is below everything; it includes only itself.
#include <array>
