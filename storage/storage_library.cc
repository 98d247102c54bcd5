// Keeps the library non-empty while its folder is still being filled.
namespace corvalinth::storage_library { int anchor = 0; }
