// Socket activity wakes a script's wait at once. One program talks to itself
// on loopback: a timer 100 ms into a 2 s wait opens a connection to its own
// listener, and every step after that (accept, connect, write, read, close,
// datagram) is started by the previous step's message. Each handler prints
// the milliseconds since the wait began, as the program measured them; a step
// held back to the wait's deadline shows as a late time or as "deadline".

#include "tests/support/script-run-support.h"

#include <map>
#include <sstream>

namespace
{

using namespace script_run;

const char *const kSocketChain = R"(global gStart, gPort, gDatagramPeer, gDone
on startUp
  accept connections on port 0 with message "gotConnection"
  put it into gPort
  accept datagram connections on port 0 with message "gotDatagram"
  put "127.0.0.1:" & it into gDatagramPeer
  open datagram socket to gDatagramPeer
  put the milliseconds into gStart
  send "connectNow" to me in 100 milliseconds
  wait 2000 milliseconds with messages
  if gDone is not true then
    note "deadline"
    quit 1
  end if
end startUp
on note pWhat
  put pWhat && (the milliseconds - gStart)
end note
on connectNow
  note "timer"
  open socket to "127.0.0.1:" & gPort with message "clientConnected"
end connectNow
on gotConnection pSocket
  note "accepted"
  read from socket pSocket for 5 with message "serverRead"
end gotConnection
on clientConnected pSocket
  note "connected"
  write "hello" to socket pSocket with message "clientWrote"
end clientConnected
on clientWrote pSocket
  note "written"
end clientWrote
on serverRead pSocket, pData
  note "read-" & pData
  close socket pSocket
end serverRead
on socketClosed pSocket
  note "closed"
  write "dgram" to socket gDatagramPeer
  if the result is not empty then note "unsent"
end socketClosed
on gotDatagram pFrom, pData
  if gDone is true then exit gotDatagram
  put true into gDone
  note "datagram-" & pData
  quit 0
end gotDatagram
)";

// Run it several times here; ctest repeats the whole test for more.
TEST(SocketWake, EverySocketEventEndsTheWaitsSleep)
{
    for (int t_run = 0; t_run < 3; t_run++)
    {
        SCOPED_TRACE(t_run);
        Outcome t_outcome = RunScript(kSocketChain);
        ASSERT_EQ(t_outcome.status, 0) << t_outcome.out << t_outcome.error;

        std::map<std::string, long> t_times;
        std::istringstream t_lines(t_outcome.out);
        std::string t_name;
        long t_ms;
        while (t_lines >> t_name >> t_ms)
            t_times[t_name] = t_ms;
        const char *const kSteps[] = {"timer",  "accepted", "connected",      "written",
                                      "read-hello", "closed", "datagram-dgram"};
        for (const char *t_step : kSteps)
        {
            SCOPED_TRACE(t_step);
            ASSERT_EQ(t_times.count(t_step), 1u) << t_outcome.out;
            // The whole chain is a handful of loopback round trips after the
            // timer; the wait's deadline is 2000.
            EXPECT_LT(t_times[t_step], 600) << t_outcome.out;
        }
        EXPECT_GE(t_times["timer"], 100) << t_outcome.out;
    }
}

}  // namespace
