// Native layers: platform views placed among the layers a card draws, and
// what each class tells them of tools, order, geometry and transforms.
#include "engine/objects/control/native-layer.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"

namespace
{

TQNativeLayerFactory s_factory = nullptr;

constexpr uint32_t kHelpTool = 10;

// Walks the owner's siblings bottom to top and keeps the first layer met
// after the owner.
class TQNativeLayerFinder
{
public:
    explicit TQNativeLayerFinder(const TQObject *owner) : m_owner(owner) {}

    // False once the search is over.
    bool visit(TQObject *object)
    {
        if (object == nullptr)
            return true;
        if (object == m_owner)
        {
            m_passed_owner = true;
            return true;
        }
        if (!m_passed_owner || object->getNativeLayer() == nullptr)
            return true;
        m_found = object->getNativeLayer();
        return false;
    }

    TQNativeLayer *found() const { return m_found; }

private:
    const TQObject *m_owner;
    bool m_passed_owner = false;
    TQNativeLayer *m_found = nullptr;
};

}  // namespace

void TQNativeLayer::onOpen()
{
    m_attached = true;
    doAttach();
}

void TQNativeLayer::onClose()
{
    m_attached = false;
    doDetach();
}

bool TQNativeLayer::onPaint(TQDrawContext *context)
{
    if (getCanRenderToContext())
        applyDeferredGeometry();
    return doPaint(context);
}

void TQNativeLayer::onGeometryChanged(const TQRectangle &rect)
{
    if (m_geometry_deferred)
    {
        m_deferred_rect = rect;
        return;
    }
    doSetGeometry(rect);
    m_rect = rect;
}

void TQNativeLayer::onRefreshGeometry()
{
    doSetGeometry(m_rect);
}

void TQNativeLayer::onViewportGeometryChanged(const TQRectangle &rect)
{
    if (m_geometry_deferred)
    {
        m_deferred_viewport_rect = rect;
        return;
    }
    doSetViewportGeometry(rect);
    m_viewport_rect = rect;
}

void TQNativeLayer::onVisibilityChanged(bool visible)
{
    bool t_was_shown = shouldShowLayer();
    m_visible = visible;
    if (shouldShowLayer() != t_was_shown)
        updateVisibility();
}

void TQNativeLayer::onToolChanged(uint32_t tool)
{
    (void)tool;
    bool t_was_shown = shouldShowLayer();
    uint32_t t_tool = kTQToolBrowse;
    if (m_owner != nullptr)
        t_tool = m_owner->getStackTool();
    m_tool_allows = t_tool == kTQToolBrowse || t_tool == kHelpTool;
    if (shouldShowLayer() != t_was_shown)
        updateVisibility();
    if (m_owner != nullptr)
        m_owner->redrawIfOpenControl();
}

void TQNativeLayer::onLayerChanged()
{
    doRelayer();
}

void TQNativeLayer::setCanRenderToContext(bool can_render)
{
    if (m_can_render_to_context == can_render)
        return;
    m_can_render_to_context = can_render;
    updateVisibility();
}

void TQNativeLayer::updateVisibility()
{
    bool t_show = shouldShowLayer();
    if (t_show || getCanRenderToContext())
        applyDeferredGeometry();
    else if (!m_geometry_deferred)
    {
        m_deferred_rect = m_rect;
        m_deferred_viewport_rect = m_viewport_rect;
        m_geometry_deferred = true;
    }
    doSetVisible(t_show);
}

void TQNativeLayer::applyDeferredGeometry()
{
    if (!m_geometry_deferred)
        return;
    doSetViewportGeometry(m_deferred_viewport_rect);
    doSetGeometry(m_deferred_rect);
    m_viewport_rect = m_deferred_viewport_rect;
    m_rect = m_deferred_rect;
    m_geometry_deferred = false;
}

TQNativeLayer *TQNativeLayer::findLayerAbove() const
{
    TQObject *t_parent = m_owner != nullptr ? m_owner->getOwner() : nullptr;
    if (t_parent == nullptr)
        return nullptr;
    TQNativeLayerFinder t_finder(m_owner);
    if (t_parent->getType() == kTQObjectTypeGroup)
    {
        TQControl *t_first = static_cast<TQGroup *>(t_parent)->getFirstChild();
        TQControl *t_child = t_first;
        while (t_child != nullptr && t_finder.visit(t_child))
        {
            t_child = static_cast<TQControl *>(t_child->next());
            if (t_child == t_first)
                break;
        }
    }
    else if (t_parent->getType() == kTQObjectTypeCard)
    {
        TQObjectRef *t_first = static_cast<TQCard *>(t_parent)->getObjects();
        TQObjectRef *t_entry = t_first;
        while (t_entry != nullptr && t_finder.visit(t_entry->getObject()))
        {
            t_entry = t_entry->nextRef();
            if (t_entry == t_first)
                break;
        }
    }
    return t_finder.found();
}

void TQNativeLayerSetFactory(TQNativeLayerFactory factory)
{
    s_factory = factory;
}

TQNativeLayer *TQNativeLayerCreateForView(TQObject *owner, void *view)
{
    if (s_factory == nullptr)
        return nullptr;
    TQNativeLayer *t_layer = s_factory(owner, view);
    if (t_layer != nullptr)
        t_layer->setOwner(owner);
    return t_layer;
}

// ---- the owner's side ----

namespace
{

// Hidden when the object or any group around it is.
bool IsEffectivelyVisible(TQObject *object)
{
    for (TQObject *t_object = object; t_object != nullptr; t_object = t_object->getOwner())
    {
        if ((t_object->getFlags() & kTQObjectFlagVisible) == 0)
            return false;
        if (t_object->getType() != kTQObjectTypeGroup && t_object != object)
            break;
    }
    return true;
}

}  // namespace

bool TQObject::getNativeView(void *&r_view)
{
    r_view = nullptr;
    return m_native_layer != nullptr && m_native_layer->getNativeView(r_view);
}

bool TQObject::setNativeLayer(void *view)
{
    if (view == nullptr)
    {
        delete m_native_layer;
        m_native_layer = nullptr;
        return true;
    }
    TQNativeLayer *t_layer = TQNativeLayerCreateForView(this, view);
    if (t_layer == nullptr)
        return false;
    delete m_native_layer;
    m_native_layer = t_layer;
    if (m_open_count > 0)
        t_layer->onOpen();
    TQObject *t_parent = getOwner();
    t_layer->onViewportGeometryChanged(t_parent != nullptr && t_parent->getType() == kTQObjectTypeGroup
                                           ? t_parent->getNativeViewport()
                                           : kTQNativeLayerUnclippedViewport);
    t_layer->onGeometryChanged(mapRectToView(getRect()));
    t_layer->onToolChanged(0);
    t_layer->onVisibilityChanged(IsEffectivelyVisible(this));
    return true;
}

void TQObject::toolChanged(uint32_t tool)
{
    if (m_native_layer != nullptr)
        m_native_layer->onToolChanged(tool);
}

void TQObject::layerOrderChanged()
{
    if (m_native_layer != nullptr)
        m_native_layer->onLayerChanged();
}

void TQObject::visibilityChanged(bool visible)
{
    if (m_native_layer != nullptr)
        m_native_layer->onVisibilityChanged(visible);
}

void TQObject::geometryChanged(const TQRectangle &rect)
{
    if (m_native_layer != nullptr)
        m_native_layer->onGeometryChanged(mapRectToView(rect));
}

void TQObject::viewportChanged(const TQRectangle &rect)
{
    if (m_native_layer != nullptr)
        m_native_layer->onViewportGeometryChanged(rect);
}

void TQObject::transformChanged()
{
    if (m_native_layer != nullptr)
        m_native_layer->onRefreshGeometry();
}

// A view is attached once, and detached once.
void TQObject::attachNativeLayer()
{
    if (m_native_layer != nullptr && !m_native_layer->isAttached())
        m_native_layer->onOpen();
}

void TQObject::detachNativeLayer()
{
    if (m_native_layer != nullptr && m_native_layer->isAttached())
        m_native_layer->onClose();
}

TQRectangle TQObject::getNativeViewport() const
{
    return kTQNativeLayerUnclippedViewport;
}

TQRectangle TQGroup::getNativeViewport() const
{
    return getViewRect(true);
}

// ---- the notifications on their way to the views inside ----

namespace
{

template <typename Notify>
void ForEachCardControl(TQCard *card, Notify notify)
{
    TQObjectRef *t_first = card->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
        if (TQObject *t_object = t_entry->getObject())
            notify(t_object);
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
}

template <typename Notify>
void ForEachGroupChild(TQGroup *group, Notify notify)
{
    TQ_FOR_EACH_CHILD(group->getFirstChild(), t_child)
    notify(t_child);
}

}  // namespace

void TQCard::toolChanged(uint32_t tool)
{
    TQObject::toolChanged(tool);
    ForEachCardControl(this, [tool](TQObject *control) { control->toolChanged(tool); });
}

void TQCard::layerOrderChanged()
{
    TQObject::layerOrderChanged();
    ForEachCardControl(this, [](TQObject *control) { control->layerOrderChanged(); });
}

void TQCard::transformChanged()
{
    TQObject::transformChanged();
    ForEachCardControl(this, [](TQObject *control) { control->transformChanged(); });
}

void TQGroup::toolChanged(uint32_t tool)
{
    TQObject::toolChanged(tool);
    ForEachGroupChild(this, [tool](TQObject *child) { child->toolChanged(tool); });
}

void TQGroup::layerOrderChanged()
{
    TQObject::layerOrderChanged();
    ForEachGroupChild(this, [](TQObject *child) { child->layerOrderChanged(); });
}

void TQGroup::transformChanged()
{
    TQObject::transformChanged();
    ForEachGroupChild(this, [](TQObject *child) { child->transformChanged(); });
}

namespace
{

// An inner group's children stay clipped to its own view rectangle.
void ClipChildrenToView(TQGroup *group)
{
    const TQRectangle t_viewport = group->getNativeViewport();
    ForEachGroupChild(group, [&t_viewport](TQObject *child) { child->viewportChanged(t_viewport); });
}

}  // namespace

void TQGroup::geometryChanged(const TQRectangle &rect)
{
    TQObject::geometryChanged(rect);
    ClipChildrenToView(this);
}

void TQGroup::viewportChanged(const TQRectangle &rect)
{
    TQObject::viewportChanged(rect);
    ClipChildrenToView(this);
}

void TQStack::toolChanged(uint32_t tool)
{
    if (getCurrentCard() != nullptr)
        getCurrentCard()->toolChanged(tool);
}

void TQStack::layerOrderChanged()
{
    if (getCurrentCard() != nullptr)
        getCurrentCard()->layerOrderChanged();
}

void TQStack::transformChanged()
{
    if (getCurrentCard() != nullptr)
        getCurrentCard()->transformChanged();
}

namespace
{

void SetLayersAttached(TQObject *object, bool attached)
{
    if (attached)
        object->attachNativeLayer();
    else
        object->detachNativeLayer();
    if (object->getType() == kTQObjectTypeGroup)
        ForEachGroupChild(static_cast<TQGroup *>(object),
                          [attached](TQObject *child) { SetLayersAttached(child, attached); });
}

}  // namespace

void TQStackSetNativeLayersAttached(TQStack *stack, bool attached)
{
    TQObject *t_card = stack->getCurrentCard();
    if (t_card != nullptr && t_card->getType() == kTQObjectTypeCard)
        ForEachCardControl(static_cast<TQCard *>(t_card),
                           [attached](TQObject *control) { SetLayersAttached(control, attached); });
}
