/*
 * Holds the engine's single instance and its plain services: creation and teardown, language
 * tracking, the widget registry, the queue's entry point, pen targets, shared text resources, clip
 * helpers and rectangle overlap tests. getInstance builds the engine lazily and only then makes
 * the ellipsis text and starts following the language. shutdown clears the screens, the queue and
 * the pen targets before disposing every registered widget, so the next getInstance starts afresh.
 */
#include "guilib/GUIEngine.h"

#include "common/util/DCallBack.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/SoundManager.h"
#include "gamelib/StringManager.h"
#include "guilib/GUIAction.h"
#include "guilib/GUIFont.h"
#include "guilib/GUIText.h"
#include "guilib/GUIWidget.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

GUIEngine::GUIEngine()
    : widgets(new DVector()),
      screens(new DVector()),
      actions(new DVector()),
      penWasDown(ScreenCanvas::s_actionFlags.pointerPressed) {}

GUIEngine::~GUIEngine() = default;

DPtr<GUIEngine> GUIEngine::getInstance() {
  if (!s_instance) {
    s_instance = new GUIEngine();
    // The marker is a text itself, so the engine must exist before it is made.
    s_instance->ellipsis = new GUIText();
    s_instance->ellipsis->setText(u"...");
    s_instance->listenForLanguage();
  }
  return s_instance;
}

void GUIEngine::shutdown() {
  if (!s_instance) return;
  // A local reference keeps the engine alive while its registry is emptied; s_instance is cleared
  // only at the end.
  DPtr<GUIEngine> engine = s_instance;
  engine->screens->removeAllElements();
  engine->actions->removeAllElements();
  engine->pressTarget = nullptr;
  engine->dragTarget = nullptr;
  // Disposal works on a copy of the registry, which holds each widget until the loop ends.
  std::vector<DPtr<GUIWidget>> live;
  for (int32_t i = 0; i < engine->widgets->size(); ++i)
    live.emplace_back(static_cast<GUIWidget*>(engine->widgets->elementAt(i)));
  for (const DPtr<GUIWidget>& widget : live) widget->dispose();
  engine->widgets->removeAllElements();
  s_instance = nullptr;
}

int32_t GUIEngine::currentLanguageId() {
  if (s_languageSource) return s_languageSource();
  return gamelib::LangInfo::getInstance()->currentLanguageId();
}

void GUIEngine::onLanguageChanged(void* /*argument*/) {
  if (s_instance) s_instance->languageStamp = currentLanguageId();
}

void GUIEngine::listenForLanguage() {
  languageStamp = currentLanguageId();
  // With a custom source no listener is added, so languageStamp changes only when this method is
  // called again.
  if (!s_languageSource)
    gamelib::LangInfo::getInstance()->addListener(new util::DCallBack(&onLanguageChanged, nullptr));
}

void GUIEngine::registerWidget(DPtr<GUIWidget> widget) {
  // A widget registered twice stays listed only once.
  if (widgets->indexOf(widget) < 0) widgets->addElement(widget);
}

void GUIEngine::unregisterWidget(DPtr<GUIWidget> widget) {
  // This is static and checks for an instance, so widgets torn down after shutdown do not make a
  // new engine.
  if (s_instance) s_instance->widgets->removeElement(widget);
}

void GUIEngine::postAction(DPtr<GUIAction> action) { actions->addElement(action); }

void GUIEngine::setPenTarget(DPtr<GUIWidget> widget) {
  // The press target changes only while penPressed is set, and the drag target only in the Started
  // state.
  if (penPressed) pressTarget = widget;
  if (dragState == DragState::Started) dragTarget = widget;
}

void GUIEngine::setStringManager(DPtr<gamelib::StringManager> table) {
  stringManager = std::move(table);
}

DPtr<gamelib::StringManager> GUIEngine::getStringManager() const { return stringManager; }

void GUIEngine::setFont(DPtr<GUIFont> newFont) { font = std::move(newFont); }

DPtr<GUIFont> GUIEngine::getFont() const { return font; }

DPtr<GUIText> GUIEngine::getEllipsisText() const { return ellipsis; }

DPtr<DObject> GUIEngine::getToken(DPtr<DString> name) const {
  if (!tokens) return nullptr;
  // Names are lower-cased before the lookup, so a mixed-case name finds a lower-case key.
  return tokens->get(name->toLowerCase());
}

GUIRect GUIEngine::getClip(const DPtr<DGraphics>& g) {
  return {g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()};
}

void GUIEngine::setClip(const DPtr<DGraphics>& g, const GUIRect& r) {
  g->setClip(r.x, r.y, r.width, r.height);
}

void GUIEngine::clipRect(const DPtr<DGraphics>& g, const GUIRect& r) {
  g->clipRect(r.x, r.y, r.width, r.height);
}

GUIRect GUIEngine::getScreenRect() {
  return {0, 0, ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight};
}

namespace {

bool rangesOverlap(int32_t start1, int32_t length1, int32_t start2, int32_t length2) {
  if (start2 < start1) return start2 + length2 > start1 + length1 || start2 + length2 > start1;
  return start2 < start1 + length1;
}

}  // namespace

bool GUIEngine::overlapsX(const GUIRect& a, const GUIRect& b) {
  return rangesOverlap(a.x, a.width, b.x, b.width);
}

bool GUIEngine::overlapsY(const GUIRect& a, const GUIRect& b) {
  return rangesOverlap(a.y, a.height, b.y, b.height);
}

}  // namespace tqm::guilib
