// libglimmoto.so: the JNI host (jni_exports.cpp, jni_host.cpp) linked whole with the game; this
// file only gives the library a source of its own. exports.map decides what it shows.
