package com.pelorin.android;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

// Routes the calls of a proxy to the handler value the engine gave it; the
// engine registers dispatch when it makes its first proxy.
public final class KXEInvocationHandler implements InvocationHandler {
    private final long handler;

    private KXEInvocationHandler(long handler) {
        this.handler = handler;
    }

    private static native Object dispatch(long handler, String method, Object[] arguments);

    public static Object getProxy(Class<?> target, long handler) {
        return Proxy.newProxyInstance(target.getClassLoader(), new Class<?>[] {target},
                new KXEInvocationHandler(handler));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] arguments) {
        // The methods every object has stay the proxy's own.
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
            case "equals":
                return proxy == arguments[0];
            case "hashCode":
                return System.identityHashCode(proxy);
            default:
                return "proxy " + Long.toHexString(handler);
            }
        }
        return dispatch(handler, method.getName(), arguments);
    }
}
