#include "desktop/GioDefaults.h"

#include <dlfcn.h>

namespace desktop {

namespace {

// The few GIO calls used, by their C signatures; GIO is not linked, so that a desktop without
// it runs the editor all the same.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

struct Gio {
    void* (*defaultForType)(const char* contentType, int mustSupportUris) = nullptr;
    GList* (*recommendedForType)(const char* contentType) = nullptr;
    const char* (*id)(void* appInfo) = nullptr;
    void (*unref)(void* object) = nullptr;
    void (*freeList)(GList* list, void (*freeData)(void*)) = nullptr;

    bool loaded() const { return defaultForType && recommendedForType && id && unref && freeList; }
};

template <typename Function> void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

// Loaded once and kept: GIO is not made to be unloaded.
const Gio& gio()
{
    static const Gio loaded = [] {
        Gio functions;
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return functions;
        resolve(library, "g_app_info_get_default_for_type", functions.defaultForType);
        resolve(library, "g_app_info_get_recommended_for_type", functions.recommendedForType);
        resolve(library, "g_app_info_get_id", functions.id);
        resolve(library, "g_object_unref", functions.unref);
        resolve(library, "g_list_free_full", functions.freeList);
        return functions;
    }();
    return loaded;
}

QByteArray idOf(const Gio& functions, void* appInfo)
{
    const char* id = appInfo ? functions.id(appInfo) : nullptr;
    return id ? QByteArray(id) : QByteArray();
}

} // namespace

QByteArray gioDefaultApplication(const QByteArray& mimeType, const QByteArray& ignoredId)
{
    const Gio& functions = gio();
    if (!functions.loaded())
        return {};
    void* appInfo = functions.defaultForType(mimeType.constData(), 0);
    QByteArray id = idOf(functions, appInfo);
    if (appInfo)
        functions.unref(appInfo);
    if (id != ignoredId)
        return id;
    id.clear();
    GList* recommended = functions.recommendedForType(mimeType.constData());
    for (GList* item = recommended; item && id.isEmpty(); item = item->next) {
        const QByteArray candidate = idOf(functions, item->data);
        if (candidate != ignoredId)
            id = candidate;
    }
    functions.freeList(recommended, functions.unref);
    return id;
}

} // namespace desktop
