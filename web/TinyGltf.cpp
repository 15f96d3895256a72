// The glTF reader's own code for the browser build, from the system's header
// (the native build links the system's library). Images are never decoded
// (meshes take their colours from vertices and materials): the build leaves
// the image code out for every file that includes the header.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
