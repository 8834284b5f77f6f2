package runvanetest;

public interface Empty {
}
