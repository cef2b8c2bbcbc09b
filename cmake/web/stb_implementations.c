// Debian ships stb's implementations compiled into libstb; the web build compiles the same
// headers once into its own libstb.a, so the game's sources stay as they are on desktop.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_image.h"
#include "stb_image_write.h"
#include "stb_truetype.h"
