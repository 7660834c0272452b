// The engine's entry points for the page's script (WebAssembly exports, called through cwrap):
// one page, one window state. Texts cross as UTF-8; each answer stays valid until the next call.
#include <emscripten/emscripten.h>

#include <string>

#include "web/page/PageApi.h"

namespace {

web::Page& ThePage()
{
    static web::Page page;
    return page;
}

const char* Answer(std::string text)
{
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void svc_set_text(int edit, const char* text) { ThePage().SetText(edit, text); }

EMSCRIPTEN_KEEPALIVE void svc_set_index(int combo, int index) { ThePage().SetIndex(combo, index); }

EMSCRIPTEN_KEEPALIVE const char* svc_start_steps() { return Answer(web::Json(web::StartSteps())); }

EMSCRIPTEN_KEEPALIVE const char* svc_handler_steps(const char* combo)
{
    return Answer(web::Json(ThePage().HandlerSteps(combo)));
}

EMSCRIPTEN_KEEPALIVE const char* svc_edit_frame(const char* edit) { return Answer(web::Json(ThePage().EditFrameStep(edit))); }

EMSCRIPTEN_KEEPALIVE const char* svc_click(int year, int month, int day, int hour, int minute, int second)
{
    return Answer(web::Json(ThePage().Click({year, month, day, hour, minute, second, 0})));
}

}  // extern "C"
