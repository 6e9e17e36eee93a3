#pragma once
// The application object a host starts: hooks for the GL context, the end of launching and the
// trips to the background and back. Exactly one exists at a time.
namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* instance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What the host asks for when it makes the view.
    static GLContextAttrs glContextAttrs();

protected:
    // Set by the application in its initGLContextAttrs hook.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
};

} // namespace engine
