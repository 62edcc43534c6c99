/* The one copy of stb_image_resize's functions in the browser build. */
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
