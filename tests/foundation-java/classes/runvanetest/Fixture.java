package runvanetest;

public class Fixture {
    public int count;
    public static String label = "start";

    public Fixture() {
    }

    public Fixture(int start) {
        count = start;
    }

    public static int twice(int value) {
        return value * 2;
    }

    public int add(int value) {
        count += value;
        return count;
    }

    public String greet(String name) {
        return "hello " + name;
    }

    public static long mix(byte b, short s, long l, double d, float f, boolean z) {
        return (z ? 1 : -1) * (b + s + l + (long) d + (long) f);
    }

    public static byte[] reversed(byte[] bytes) {
        byte[] result = new byte[bytes.length];
        for (int i = 0; i < bytes.length; i++)
            result[i] = bytes[bytes.length - 1 - i];
        return result;
    }

    public static Object nothing() {
        return null;
    }

    public static int fail(int value) {
        throw new IllegalStateException("failing on purpose");
    }

    // A null target reaches the virtual machine's own SIGSEGV handler.
    public static int length(String text) {
        return text.length();
    }

    public static Object fire(Listener listener, Object value) {
        return listener.onEvent(value);
    }

    public static String firePair(Pair pair) {
        pair.first("one");
        return String.valueOf(pair.second("two"));
    }
}
