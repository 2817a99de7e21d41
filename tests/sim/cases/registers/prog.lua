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
   signal( "d", BIT, INPUT )
   signal( "rst", BIT, INPUT )

   -- Output variables:

   signal( "r1", BIT, OUTPUT )
   signal( "r2", BIT, OUTPUT )

   -- Internal variables:

   signal( "cnt", INT, INTERN )

   -- Alias variables:


   -- Init values
   c = bit( 0 )
   d = bit( 0 )
   rst = bit( 0 )
   r1 = bit( 0 )
   r2 = bit( 0 )
   cnt = int( 0 )
end

   -- User-defined functions

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   r1 = bit( d )
   r1.CLK = c
   r1.RESET = rst
   r2 = bit( r1 )
   r2.CLK = c
   r2.RESET = rst
   cnt = int( cnt + int( 1 ) )
   cnt.CLK = c
   cnt.RESET = rst
end

