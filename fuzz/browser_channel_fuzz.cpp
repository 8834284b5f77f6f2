// Frames from the web runtime's page process: a stream of them decoded one
// after another as the library reads its pipe. A decoded message encodes to
// the very bytes it came from, and its lists become the runtime's list
// values and come back unchanged.
#include "fuzz/fuzz-support.h"

#include "browser/cef-layer/channel.h"
#include "browser/cef-layer/values.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("browser_channel_fuzz", size, 1 << 16))
        return 0;
    size_t t_offset = 0;
    while (t_offset < size)
    {
        cefchannel::Message t_message;
        size_t t_consumed = 0;
        cefchannel::Decoded t_result = cefchannel::Decode(data + t_offset, size - t_offset, t_consumed, t_message);
        if (t_result != cefchannel::Decoded::kMessage)
            break;
        Check(t_consumed > 4 && t_consumed <= size - t_offset, "consumed outside the input");
        std::string t_again;
        Check(cefchannel::Encode(t_message, t_again), "a decoded message does not encode");
        Check(t_again.size() == t_consumed && std::memcmp(t_again.data(), data + t_offset, t_consumed) == 0,
              "the message does not encode to its own frame");
        for (const cefchannel::Value &t_argument : t_message.args)
        {
            if (t_argument.type != cefchannel::Value::kList)
                continue;
            CefRefPtr<CefListValue> t_list = ceflayer::ListFromChannel(t_argument);
            Check(t_list != nullptr, "a list does not convert");
            std::string t_first, t_second;
            cefchannel::Message t_one, t_two;
            t_one.args.push_back(ceflayer::ListToChannel(t_list));
            t_two.args.push_back(ceflayer::ListToChannel(ceflayer::ListFromChannel(t_one.args[0])));
            Check(cefchannel::Encode(t_one, t_first) && cefchannel::Encode(t_two, t_second) && t_first == t_second,
                  "a list changes on its way through the runtime's values");
        }
        t_offset += t_consumed;
    }
    return 0;
}
