package runvanetest;

public interface Pair {
    void first(Object value);

    Object second(Object value);
}
