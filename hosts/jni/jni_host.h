#pragma once
// The JNI host: the JavaVM the library was loaded into, string conversion, and the host
// activity that finds static Java methods by class, name and signature at each call.
#include <jni.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/host_activity.h"

namespace jnihost {

// The calling thread's environment (attached if needed); null before JNI_OnLoad.
JNIEnv* currentEnv();

// Never throws, never aborts: unpaired surrogates and stray bytes become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local reference; null only when the JVM is out of memory (exception cleared).
jstring toJava(JNIEnv* env, const std::string& text);

class JniHostActivity : public platform::HostActivity {
public:
    std::optional<std::string> callStaticMethod(const std::string& classPath, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<platform::HostArg>& args) override;
};

// Writable and asset directories the Java side hands over before start-up.
void setDirectories(const std::string& writableDir, const std::string& assetDir);
// Installs the JNI host's services and the settings store; safe to run again.
void installServices();

} // namespace jnihost
