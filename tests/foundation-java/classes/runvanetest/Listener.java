package runvanetest;

public interface Listener {
    Object onEvent(Object value);
}
