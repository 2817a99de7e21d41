-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Code
-- Destination PLC: KQ3

function init( delta, time )
   -- Simulation time, time delta etc:

   min, sec, ms, us, ns = set_simulation_delta( delta )
   -- Simulation time in seconds for offline simulation
   -- Has no effect on the online simulation

   set_simulation_time( time )
   -- System input variables (clock, reset):

   signal( "appclk", TIMER, SYSTEM )
   appclk = timer( 500 * ns )

   signal( "POR", TIMER, SYSTEM )
   POR = timer( 10 * ns )

   signal( "POR_delayed", TIMER, SYSTEM )
   POR_delayed = timer( 100 * ns )


   -- Input variables:

   signal( "c", BIT, INPUT )
   signal( "en", BIT, INPUT )
   signal( "rs", BIT, INPUT )

   -- Output variables:


   -- Internal variables:

   signal( "c1", COUNTER, INTERN )
   c1 = counter( 3 )
   signal( "c2", COUNTER, INTERN )
   c2 = counter( 3 )

   -- Alias variables:


   -- Init values
   c = bit( 0 )
   en = bit( 0 )
   rs = bit( 0 )
end

   -- User-defined functions

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   c1.CLK = c
   c1.MODE = SINGLE_SHOT
   c1.POL = HIGH
   c1.ENABLE = bit( 1 )
   c1.RESET = rs
   c2.CLK = c
   c2.MODE = CONT
   c2.POL = HIGH
   c2.ENABLE = en
   c2.RESET = rs
end

