// Which stack-file format an object tree needs.
#include "engine/objects/storage/object-save-version.h"

#include "engine/objects/stack/stack.h"

namespace
{

// Finds the format a whole object tree needs by walking it with a visitor that keeps the highest
// version any object asks for. Substacks are walked explicitly with the same visitor, and the walk
// ends early once 8100 is reached.
constexpr uint32_t kNewestVersion = 8100;

}  // namespace

bool TQMinimumSaveVersionVisitor::onObject(TQObject *object)
{
    uint32_t t_version = object->minimumSaveVersion();
    if (t_version > m_version)
        m_version = t_version;
    return m_version < kNewestVersion;
}

bool TQMinimumSaveVersionVisitor::onStack(TQObject *object)
{
    // A stack's own walk does not reach into its substacks.
    TQStack *t_stack = static_cast<TQStack *>(object);
    TQStack *t_substack = t_stack->getSubstacks();
    if (t_substack != nullptr)
        do
        {
            // False means the maximum is already known, so the remaining substacks and the stack
            // itself are skipped.
            if (!t_substack->visit(0, 0, this))
                return false;
            t_substack = static_cast<TQStack *>(t_substack->next());
        } while (t_substack != t_stack->getSubstacks());
    return onObject(object);
}

uint32_t TQObjectGetMinimumSaveVersion(TQObject *object)
{
    TQMinimumSaveVersionVisitor t_visitor;
    (void)object->visit(0, 0, &t_visitor);
    return t_visitor.getVersion();
}

uint32_t TQObject::getRequiredSaveVersion()
{
    return TQObjectGetMinimumSaveVersion(this);
}
