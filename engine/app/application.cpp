/*
 * Tracks the live application and the GL attributes in file-level state; a destructor clears the
 * pointer only if no later instance has replaced it.
 */
#include "engine/app/application.h"

namespace engine {
namespace {

Application* g_current = nullptr;
GLContextAttrs g_attrs;

} // namespace

Application::Application() {
    g_current = this;
}

Application::~Application() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

Application* Application::instance() {
    return g_current;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}

GLContextAttrs Application::glContextAttrs() {
    return g_attrs;
}

} // namespace engine
