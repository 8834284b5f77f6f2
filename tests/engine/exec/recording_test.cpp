// Sound recording in a build that records nothing: the statements complete
// without error, answering a recording empties the result, and the property
// stays false whatever it is set to.

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/recording.h"
#include "tests/engine/exec/exec_test_support.h"

namespace
{

class Recording : public exectest::SystemTest
{
};

TEST_F(Recording, StatementsCompleteAndThePropertyStaysFalse)
{
    ASSERT_TRUE(TQresult->setValue(TQSTR("before")));
    TQMultimediaExecRecordPause(ctxt);
    TQMultimediaExecRecordResume(ctxt);
    TQMultimediaExecStopRecording(ctxt);
    EXPECT_EQ(Result(), "before");
    TQMultimediaExecAnswerRecord(ctxt);
    EXPECT_EQ(Result(), "");
    for (bool t_set : {true, false})
    {
        TQMultimediaSetRecording(ctxt, t_set);
        bool t_recording = true;
        TQMultimediaGetRecording(ctxt, t_recording);
        EXPECT_FALSE(t_recording);
    }
    EXPECT_FALSE(ctxt.isFailed());
}

}  // namespace
