/*
 * Lets the game call static Java methods described by text signatures, and sets up the services
 * and settings the game runs on. JNI_OnLoad stores the VM, through which currentEnv finds the
 * environment of the calling thread. A call parses its signature, looks up class and method,
 * converts the arguments, invokes, and turns the result into text; a failure on the way gives an
 * empty optional. The directories are process-wide state, so setDirectories has to run before
 * installServices reads them.
 */
#include "hosts/jni/jni_host.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "engine/settings/sqlite_settings_store.h"
#include "hosts/jni/jni_utf.h"

namespace jnihost {

namespace {

JavaVM* javaVm = nullptr;
// An empty path means not given, and installServices then leaves the director's matching setting
// as it is.
std::string writableDirectory;
std::string assetDirectory;

// What a signature letter asks for, as far as the game passes and reads values.
enum class JavaType { Void, Bool, Int, Float, String, Object, Unsupported };

// Check valid before using the rest: a parse that stops early leaves params partly filled.
struct Signature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Unsupported;
    bool valid = false;
};

// Reads one type at sig[i] and advances past it.
JavaType readType(const std::string& sig, std::size_t& i) {
    // The caller guarantees that i is inside the text. At least one character is consumed, which
    // is what lets the loop in parseSignature end.
    const char c = sig[i++];
    switch (c) {
    case 'V':
        return JavaType::Void;
    case 'Z':
        return JavaType::Bool;
    case 'I':
        return JavaType::Int;
    case 'F':
        return JavaType::Float;
    case 'B':
    case 'C':
    case 'S':
    case 'J':
    case 'D':
        return JavaType::Unsupported;
    case '[': {
        // An array counts as Object whatever it holds. For "[[I" the loop skips the second
        // bracket, the nested call consumes the I, and i ends at 3.
        while (i < sig.size() && sig[i] == '[')
            ++i;
        if (i >= sig.size())
            return JavaType::Unsupported;
        readType(sig, i);
        return JavaType::Object;
    }
    case 'L': {
        const std::size_t end = sig.find(';', i);
        if (end == std::string::npos) {
            // Moving to the end stops the parameter loop, and parseSignature then finds no closing
            // bracket and leaves valid false.
            i = sig.size();
            return JavaType::Unsupported;
        }
        const bool isString = sig.compare(i, end - i, "java/lang/String") == 0;
        i = end + 1;
        return isString ? JavaType::String : JavaType::Object;
    }
    default:
        return JavaType::Unsupported;
    }
}

Signature parseSignature(const std::string& sig) {
    Signature out;
    // The shortest signature has three characters, as in "()V".
    if (sig.size() < 3 || sig[0] != '(')
        return out;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')')
        out.params.push_back(readType(sig, i));
    if (i >= sig.size())
        return out;
    ++i;
    if (i >= sig.size())
        return out;
    out.result = readType(sig, i);
    // Text after the result type is refused: "()VI" stops at 3 of 4 characters.
    // "(ILjava/lang/String;)V" is read to its end and gives Int and String with a Void result.
    out.valid = i == sig.size();
    return out;
}

// Class paths, names and signatures are plain ASCII; anything else would be handed to the JVM
// as broken modified UTF-8.
bool isPlainAscii(const std::string& text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        // The range also shuts out spaces, control characters and a zero byte, which would cut the
        // text short once c_str() is passed on.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    }
    return true;
}

void clearException(JNIEnv* env) {
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

// Local references made for one call, deleted when it ends.
class LocalRefs {
public:
    // JNI frees local references by itself only when native code returns to Java, so a long run of
    // frames inside one native call would otherwise pile them up.
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject ref : refs_)
            env_->DeleteLocalRef(ref);
    }
    // A copy would delete the same references a second time.
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    template <class T> T keep(T ref) {
        if (ref)
            refs_.push_back(ref);
        return ref;
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// Fills one argument; false when the value does not fit the signature.
bool toJValue(JNIEnv* env, LocalRefs& refs, JavaType type, const platform::HostArg& arg, jvalue& out) {
    // Kinds are not converted: an int passed for an F parameter fails the call. Object and array
    // parameters have no matching value here, so methods that take them cannot be called.
    switch (type) {
    case JavaType::Bool:
        if (!std::holds_alternative<bool>(arg))
            return false;
        out.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
        return true;
    case JavaType::Int:
        if (!std::holds_alternative<int>(arg))
            return false;
        out.i = std::get<int>(arg);
        return true;
    case JavaType::Float:
        if (!std::holds_alternative<float>(arg))
            return false;
        out.f = std::get<float>(arg);
        return true;
    case JavaType::String:
        if (!std::holds_alternative<std::string>(arg))
            return false;
        out.l = refs.keep(toJava(env, std::get<std::string>(arg)));
        return out.l != nullptr;
    default:
        return false;
    }
}

// The call's result as text; a pending exception is left for the caller to clear.
std::optional<std::string> invoke(JNIEnv* env, LocalRefs& refs, jclass cls, jmethodID id, JavaType result,
                                  const jvalue* args) {
    // Void and Object results give an empty string, so callers tell success from failure by
    // whether the optional holds a value, not by the text.
    switch (result) {
    case JavaType::Void:
        env->CallStaticVoidMethodA(cls, id, args);
        return std::string();
    case JavaType::Bool:
        return std::string(env->CallStaticBooleanMethodA(cls, id, args) ? "true" : "false");
    case JavaType::Int:
        return std::to_string(env->CallStaticIntMethodA(cls, id, args));
    case JavaType::Float:
        // %g keeps six significant digits, so 1234567 comes back as 1.23457e+06.
        return engine::formatString("%g", static_cast<double>(env->CallStaticFloatMethodA(cls, id, args)));
    case JavaType::String: {
        auto text = static_cast<jstring>(refs.keep(env->CallStaticObjectMethodA(cls, id, args)));
        // Nothing may touch the JVM while the call's exception is pending.
        if (env->ExceptionCheck())
            return std::nullopt;
        return toUtf8(env, text);
    }
    case JavaType::Object:
        refs.keep(env->CallStaticObjectMethodA(cls, id, args));
        return std::string();
    default:
        return std::nullopt;
    }
}

} // namespace

JNIEnv* currentEnv() {
    if (!javaVm)
        return nullptr;
    void* env = nullptr;
    const jint status = javaVm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // A daemon thread does not hold up the JVM's shutdown. Once attached, the thread is found
        // by GetEnv on later calls.
        JNIEnv* attached = nullptr;
        if (javaVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
            return nullptr;
        return attached;
    }
    return status == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text)
        return {};
    // The length is fetched separately because the characters need not end in a zero. Going
    // through UTF-16 avoids JNI's modified UTF-8, which encodes zero and characters above U+FFFF
    // differently.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    std::string out = utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    // The unit count is passed along, so a zero inside the text does not end the string.
    jstring out =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!out)
        clearException(env);
    return out;
}

std::optional<std::string> JniHostActivity::callStaticMethod(const std::string& classPath,
                                                             const std::string& method,
                                                             const std::string& signature,
                                                             const std::vector<platform::HostArg>& args) {
    JNIEnv* env = currentEnv();
    if (!env || !isPlainAscii(classPath) || !isPlainAscii(method) || !isPlainAscii(signature))
        return std::nullopt;
    const Signature sig = parseSignature(signature);
    // The JVM reads one jvalue per parameter without knowing the array's size, so the counts must
    // match before anything is called.
    if (!sig.valid || sig.params.size() != args.size())
        return std::nullopt;

    // Cleans up at every return below; by then the result has been copied into text.
    LocalRefs refs(env);
    auto cls = refs.keep(env->FindClass(classPath.c_str()));
    if (!cls) {
        clearException(env); // NoClassDefFoundError: the host has no such class
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearException(env); // NoSuchMethodError: missing or with another signature
        return std::nullopt;
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!toJValue(env, refs, sig.params[i], args[i], values[i]))
            return std::nullopt;
    }
    std::optional<std::string> result = invoke(env, refs, cls, id, sig.result, values.data());
    // This check serves every result type, since a returned value means nothing once the method
    // has thrown.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("host method %s.%s threw; its result is ignored", classPath.c_str(), method.c_str());
        return std::nullopt;
    }
    return result;
}

void setDirectories(const std::string& writableDir, const std::string& assetDir) {
    writableDirectory = writableDir;
    assetDirectory = assetDir;
}

void installServices() {
    // Static, so the address stored in services.host outlives this function and a second run hands
    // over the same object.
    static JniHostActivity host;
    platform::Services services;
    services.host = &host;
    platform::install(services);

    auto& director = engine::Director::instance();
    if (!assetDirectory.empty())
        director.filePaths().setAssetRoots({assetDirectory});
    if (writableDirectory.empty())
        return; // the director's own store stays
    // Has to come before the store is opened, because the settings path is built from this
    // directory.
    director.filePaths().setWritableDirectory(writableDirectory);
    auto store =
        engine::SqliteSettingsStore::open(engine::settingsPath(director.filePaths().writableDirectory()));
    if (store) {
        director.setSettings(std::move(store));
    } else {
        engine::log("no settings store in %s; settings live in memory", writableDirectory.c_str());
        // Replaces the director's current store, so settings can still be read and written but are
        // lost when the process ends.
        director.setSettings(std::make_unique<engine::MemorySettingsStore>());
    }
}

} // namespace jnihost

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // The JVM calls this while loading the library. The version returned is the one currentEnv
    // later asks GetEnv for.
    jnihost::javaVm = vm;
    return JNI_VERSION_1_6;
}
