/*
 * Exercises the global tables of open files and processes: lookup by name from the newest entry
 * back, closing, growth, and reaping of ended processes. Fake handles write their id into a list
 * held by the fixture when they are closed, so a test can read off which handles were closed, how
 * often and in what order. As the tables are shared by the whole process, the fixture requires
 * them to be empty at the start and finalises them at the end.
 */
#include "engine/runtime/file-tables.h"

#include "engine/runtime/file-handle.h"
#include "engine/runtime/globals.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Records its id when closed; reports end of stream through a flag the test
// owns.
class FakeHandle : public TQFileHandle
{
public:
    // The list and the flag are held by reference and pointer, so both must outlive the handle.
    // The fixture ensures this for its list by finalising the tables in TearDown, before its
    // members go.
    FakeHandle(int id, std::vector<int> &closed, const bool *at_end = nullptr)
        : m_id(id), m_closed(closed), m_at_end(at_end) {}
    void close() override
    {
        // The handle deletes itself here, so it must come from new and may not be touched after
        // close. The id is noted first, while the object still exists.
        m_closed.push_back(m_id);
        delete this;
    }
    // Without a flag the handle counts as fully read, so it never holds back the reaping of an
    // ended process.
    bool isAtEnd() override { return m_at_end == nullptr || *m_at_end; }
    bool read(void *, uindex_t, uindex_t &r_read) override { r_read = 0; return false; }
    bool write(const void *, uindex_t) override { return false; }
    bool seek(int64_t, int32_t) override { return false; }
    bool truncate() override { return false; }
    bool sync() override { return false; }
    bool flush() override { return false; }
    bool putBack(char) override { return false; }
    uint64_t tell() override { return 0; }
    void *getNativeHandle() override { return nullptr; }
    uint64_t getSize() override { return 0; }
    bool takeBuffer(void *&, uindex_t &) override { return false; }

private:
    int m_id;
    std::vector<int> &m_closed;
    const bool *m_at_end;
};

// Global because the callback is a plain function that receives only the name and has no way to
// reach the fixture.
std::vector<TQNameRef> s_players_told;

void PlayerEnded(TQNameRef name)
{
    s_players_told.push_back(name);
}

class FileTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(g_open_file_count, 0);
        ASSERT_EQ(g_process_count, 0);
        s_players_told.clear();
    }

    void TearDown() override
    {
        // Removed first, so entries left over by a test are finalised without calling back into
        // it.
        g_process_player_ended_callback = nullptr;
        TQFileTablesFinalize();
        EXPECT_EQ(g_open_file_count, 0);
        EXPECT_EQ(g_process_count, 0);
        EXPECT_EQ(g_open_files, nullptr);
        EXPECT_EQ(g_processes, nullptr);
    }

    FakeHandle *Handle(int id, const bool *at_end = nullptr) { return new FakeHandle(id, m_closed, at_end); }

    std::vector<int> m_closed;
};

TEST_F(FileTables, SameNameFindsAndClosesTheNewest)
{
    ASSERT_TRUE(TQOpenFileTableAdd(TQNAME("/tmp/a"), 0, 0, nullptr, Handle(1)));
    ASSERT_TRUE(TQOpenFileTableAdd(TQNAME("/tmp/b"), 0, 0, nullptr, Handle(2)));
    ASSERT_TRUE(TQOpenFileTableAdd(TQNAME("/tmp/a"), 1, 0, Handle(3), nullptr));

    // Starts at a value no entry has, so the check shows that the search really wrote the index.
    uindex_t t_index = 99;
    ASSERT_TRUE(TQOpenFileTableFind(TQNAME("/tmp/a"), t_index));
    EXPECT_EQ(t_index, 2u);

    ASSERT_TRUE(TQOpenFileTableClose(TQNAME("/tmp/a")));
    // Only the newest "/tmp/a" is closed; handle 1, under the same name, stays open.
    EXPECT_EQ(m_closed, std::vector<int>{3});
    ASSERT_EQ(g_open_file_count, 2);

    // The older one is found next, and the order of the rest is kept.
    ASSERT_TRUE(TQOpenFileTableFind(TQNAME("/tmp/a"), t_index));
    EXPECT_EQ(t_index, 0u);
    ASSERT_TRUE(TQOpenFileTableFind(TQNAME("/tmp/b"), t_index));
    EXPECT_EQ(t_index, 1u);
}

TEST_F(FileTables, NamesCompareExactly)
{
    ASSERT_TRUE(TQOpenFileTableAdd(TQNAME("Notes.txt"), 0, 0, nullptr, Handle(1)));
    uindex_t t_index;
    // Differs from the stored name only in the case of one letter, which is enough for a miss.
    EXPECT_FALSE(TQOpenFileTableFind(TQNAME("notes.txt"), t_index));
    EXPECT_FALSE(TQOpenFileTableClose(TQNAME("notes.txt")));
    EXPECT_FALSE(TQOpenFileTableClose(TQNAME("other")));
    EXPECT_TRUE(m_closed.empty());
    EXPECT_EQ(g_open_file_count, 1);
}

TEST_F(FileTables, UpdateFileClosesItsSingleHandleOnce)
{
    FakeHandle *t_handle = Handle(7);
    // One handle fills both slots. Closing it for each slot would call a deleted object, so the
    // table has to notice that the two are the same.
    ASSERT_TRUE(TQOpenFileTableAdd(TQNAME("/tmp/u"), 2, 0, t_handle, t_handle));
    ASSERT_TRUE(TQOpenFileTableClose(TQNAME("/tmp/u")));
    EXPECT_EQ(m_closed, std::vector<int>{7});
    EXPECT_EQ(g_open_file_count, 0);
}

TEST_F(FileTables, ManyEntriesGrowTheTable)
{
    for (int i = 0; i < 100; i++)
    {
        TQNameRef t_name = i % 2 == 0 ? TQNAME("even") : TQNAME("odd");
        ASSERT_TRUE(TQOpenFileTableAdd(t_name, 0, 0, nullptr, Handle(i)));
    }
    uindex_t t_index;
    ASSERT_TRUE(TQOpenFileTableFind(TQNAME("odd"), t_index));
    // Odd numbers get this name, and the last one added is 99, so the search lands on the final
    // entry.
    EXPECT_EQ(t_index, 99u);
    // Finalising closes what is left.
    TQFileTablesFinalize();
    // TearDown finalises once more, so finalising must also work on tables that are already empty.
    EXPECT_EQ(m_closed.size(), 100u);
}

TEST_F(FileTables, ReapKeepsRunningAndUnreadProcesses)
{
    // While this is false, handle 3 reports that output is waiting.
    bool t_output_read = false;
    // Still running.
    ASSERT_TRUE(TQProcessTableAdd(TQNAME("sleep 10"), 0, 0, Handle(1), Handle(2), 4242));
    // Ended with output still to read.
    ASSERT_TRUE(TQProcessTableAdd(TQNAME("ls"), 0, 0, nullptr, Handle(3, &t_output_read), 0));
    // Ended, opened only for writing.
    ASSERT_TRUE(TQProcessTableAdd(TQNAME("cat"), 0, 0, Handle(4), nullptr, 0));

    // Only "cat" goes: its process id is 0 and it has no output to wait for. "sleep 10" still has
    // an id, and "ls" has unread output.
    TQProcessTableReap();
    EXPECT_EQ(m_closed, std::vector<int>{4});
    ASSERT_EQ(g_process_count, 2);

    uindex_t t_index;
    ASSERT_TRUE(TQProcessTableFind(TQNAME("ls"), t_index));
    EXPECT_EQ(t_index, 1u);

    // Once everything is read the next lookup reaps it first.
    t_output_read = true;
    // A lookup can remove entries, so an index obtained before it may no longer fit. Here "ls"
    // vanishes during its own search.
    EXPECT_FALSE(TQProcessTableFind(TQNAME("ls"), t_index));
    EXPECT_EQ(m_closed, (std::vector<int>{4, 3}));
    ASSERT_TRUE(TQProcessTableFind(TQNAME("sleep 10"), t_index));
    EXPECT_EQ(t_index, 0u);

    // The child ends (the system interface clears the id when it reaps it).
    g_processes[0].pid = 0;
    TQProcessTableReap();
    // Within one entry the handle passed last is closed first: 2 before 1.
    EXPECT_EQ(m_closed, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(g_process_count, 0);
}

TEST_F(FileTables, EndedPlayerProcessTellsThePlayer)
{
    g_process_player_ended_callback = PlayerEnded;
    ASSERT_TRUE(TQProcessTableAdd(TQNAME("mplayer clip.mpg"), kTQProcessModePlayer, 0, Handle(1), nullptr, 0));
    ASSERT_TRUE(TQProcessTableAdd(TQNAME("other"), 0, 0, Handle(2), nullptr, 0));
    TQProcessTableReap();
    // Both processes have ended and both are closed, but only the one added in player mode is
    // reported.
    ASSERT_EQ(s_players_told.size(), 1u);
    EXPECT_TRUE(TQNameIsEqualTo(s_players_told[0], TQNAME("mplayer clip.mpg"), kTQStringCompareExact));
    EXPECT_EQ(m_closed, (std::vector<int>{1, 2}));
}

TEST_F(FileTables, SearchOfAnyTableRunsBackwards)
{
    TQFileTableEntry t_entries[3] = {};
    t_entries[0].name = TQNAME("x");
    t_entries[1].name = TQNAME("y");
    t_entries[2].name = TQNAME("x");
    uindex_t t_index = 99;
    ASSERT_TRUE(TQFileTableFind(t_entries, 3, TQNAME("x"), t_index));
    EXPECT_EQ(t_index, 2u);
    // A count of 2 hides the last entry, so the older "x" at index 0 is found. With a count of 0
    // nothing is looked at.
    ASSERT_TRUE(TQFileTableFind(t_entries, 2, TQNAME("x"), t_index));
    EXPECT_EQ(t_index, 0u);
    EXPECT_FALSE(TQFileTableFind(t_entries, 0, TQNAME("x"), t_index));
}

}  // namespace
